// Tile and tray item templates and the play field. The numbers that place and colour them are
// data at the top; one world unit is one board cell.
#include "scenes/TileTemplates.h"

#include "board_view/CameraController.h"
#include "board_view/FillToScreen.h"
#include "board_view/GameLoader.h"
#include "board_view/GoodEffect.h"
#include "board_view/ScreenAnchor.h"
#include "board_view/SkinResource.h"
#include "board_view/SmoothItem.h"
#include "board_view/SmoothViews.h"
#include "board_view/SquareView.h"
#include "board_view/TripleBurst.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/FaceAtlas.h"
#include "platform/gfx/ProceduralArt.h"

namespace TileTemplates {
namespace {

// ---- layout and colours -------------------------------------------------------------------
constexpr const char* BodySprite = "Square/Body";     // raised tile, pivot at the centre of its top face
constexpr const char* SlotSprite = "UI/TraySlot";     // one recessed slot of the tray
constexpr Vector2 TileCollider{0.92f, 0.92f};         // what a finger hits: the top face and its edge
constexpr Color CoveredTint{0.56f, 0.55f, 0.66f, 1};  // covered tiles: darker, a little cooler
constexpr float TraySpace = 1.3f;                     // between slot centres, tray units
constexpr int TraySlots = 7;                          // slot pictures drawn (the tray's normal limit)
constexpr Vector2 TrayViewport{0.5f, 0.205f};         // the tray's middle on screen: just above the booster row
constexpr Vector3 TrayOffset{-TraySpace * (TraySlots - 1) / 2, 0, 0};  // slot 0 left of the middle
constexpr float TrayReferenceSize = 8.65f;     // camera size at which a tray tile is one world unit (8 x 8 board)
constexpr float TrayReferenceWidth = 9.73f;    // view width at that size on a 9 : 16 screen
constexpr float LargestTile = 1.5f;            // a board tile at most this many tray tiles wide: small boards stay calm
constexpr Vector3 SlotOffset{0, -0.04f, 0};    // the slot sits a little below the tile resting in it
constexpr Vector3 SlotScale{1.12f, 1.12f, 1};  // the slot picture a little wider than a tile
constexpr int SlotOrder = -100;                // under every tile, flying ones included
constexpr int FallbackFaceCount = 48;          // faces of a skin without art (engines without a back-end)
constexpr const char* ShadowSprite = "Square/Shadow";  // the soft shadow an upper tile casts
constexpr Vector3 ShadowOffset{0.07f, -0.12f, 0};      // light from the upper left
constexpr const char* BackdropSprite = "UI/Backdrop";  // stretched over the whole view
constexpr int BackdropOrder = -1000;                   // under the tray slots and every tile
constexpr const char* SlotRimSprite = "UI/SlotRim";    // lights up as the tray fills
constexpr int SlotRimOrder = -99;                      // over the slot, under every tile
constexpr Color SlotCalm{1, 1, 1, 0};                  // room to spare: no rim
constexpr Color SlotWarn{1, 0.76f, 0.25f, 0.9f};       // five tiles: amber
constexpr Color SlotDanger{1, 0.30f, 0.28f, 1};        // one slot left: red
constexpr Color BurstTint{1, 0.93f, 0.55f, 1};
constexpr float PraiseEffectSeconds = 1.0f;
const char* const PraiseSprites[] = {"FX/Good", "FX/Great", "FX/Excellent"};

const Sprite* Art(const char* name) {
  IBackend* backend = Engine::Current().GetBackend();
  return backend != nullptr ? backend->Sprites().TryFind(name) : nullptr;
}

SpriteRenderer* Picture(const char* name, Transform* parent, const char* sprite) {
  GameObject* go = GameObject::Create(name, parent);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->SetSprite(sprite != nullptr ? Art(sprite) : nullptr);
  return renderer;
}

GameObject* BuildSquare() {
  GameObject* root = GameObject::Create("Square");
  auto* view = root->AddComponent<SquareView>();
  view->emptySquare = Picture("Body", root->transform, BodySprite);
  view->avatar = Picture("Face", root->transform, nullptr);
  view->shadow = Picture("Shadow", root->transform, ShadowSprite);
  view->shadow->transform->SetLocalPosition(ShadowOffset);
  view->disableColor = CoveredTint;
  root->AddComponent<BoxCollider2D>()->size = TileCollider;
  return root;
}

GameObject* BuildPraise() {
  GameObject* root = GameObject::Create("Praise");
  auto* effect = root->AddComponent<GoodEffect>();
  effect->main = root->AddComponent<SpriteRenderer>();
  effect->main->SetSortingOrder(TripleBurst::Order + 10);
  for (const char* name : PraiseSprites)
    if (const Sprite* art = Art(name)) effect->sp.push_back(art);
  effect->lifeTime = PraiseEffectSeconds;
  return root;
}

GameObject* BuildTrayItem() {
  GameObject* root = GameObject::Create("TrayItem");
  auto* item = root->AddComponent<SmoothItem>();
  item->bg = Picture("Body", root->transform, BodySprite);
  item->image = Picture("Face", root->transform, nullptr);
  return root;
}

}  // namespace

void Register() {
  Resources::RegisterTemplate(SquarePath, BuildSquare);
  Resources::RegisterTemplate(TrayItemPath, BuildTrayItem);
  Resources::RegisterTemplate(PraisePath, BuildPraise);
  Resources::RegisterAsset<SkinResource>("SkinResource", [] {
    IBackend* backend = Engine::Current().GetBackend();
    return SkinResource::FromAtlas(backend != nullptr ? &backend->Sprites() : nullptr, FallbackFaceCount);
  });
}

Playfield BuildPlayfield(Transform* parent) {
  Playfield field;
  GameObject* backdrop = GameObject::Create("Background", parent);
  SpriteRenderer* sky = backdrop->AddComponent<SpriteRenderer>();
  sky->SetSprite(Art(BackdropSprite));
  sky->SetSortingOrder(BackdropOrder);
  backdrop->AddComponent<FillToScreen>();
  GameObject* loader = GameObject::Create("GameLoader", parent);
  field.gameLoader = loader->AddComponent<GameLoader>();
  field.gameLoader->squareTemplate = Resources::Load<GameObject>(SquarePath);

  GameObject* tray = GameObject::Create("SmoothViews", parent);
  GameObject* anchor = GameObject::Create("Tray", tray->transform);
  auto* place = anchor->AddComponent<ScreenAnchor>();
  place->viewport = TrayViewport;
  place->offset = TrayOffset;
  place->referenceSize = TrayReferenceSize;
  place->referenceWidth = TrayReferenceWidth;
  std::vector<Handle<SpriteRenderer>> slots;
  for (int k = 0; k < TraySlots; ++k) {
    SpriteRenderer* slot = Picture("Slot", anchor->transform, SlotSprite);
    SpriteRenderer* rim = Picture("Rim", slot->transform, SlotRimSprite);
    rim->SetSortingOrder(SlotRimOrder);
    rim->SetColor(SlotCalm);
    slots.emplace_back(rim);
    slot->transform->SetLocalPosition(Vector3{TraySpace * static_cast<float>(k), 0, 0} + SlotOffset);
    slot->transform->SetLocalScale(SlotScale);
    slot->SetSortingOrder(SlotOrder);
  }
  field.smoothViews = tray->AddComponent<SmoothViews>();
  field.smoothViews->itemTemplate = Resources::Load<GameObject>(TrayItemPath);
  field.smoothViews->parent = anchor->transform;
  field.smoothViews->space = TraySpace;
  field.smoothViews->slots = std::move(slots);
  field.smoothViews->slotColor = SlotCalm;
  field.smoothViews->warnColor = SlotWarn;
  field.smoothViews->dangerColor = SlotDanger;

  auto* burst = GameObject::Create("TripleBurst", parent)->AddComponent<TripleBurst>();
  burst->glow = Art("FX/Glow");
  burst->sparkle = Art("FX/Sparkle");
  burst->tint = BurstTint;
  burst->praiseTemplate = Resources::Load<GameObject>(PraisePath);
  return field;
}

void FrameTiles(CameraController& fitting, const Playfield& field) {
  const Rect shadow = TileShadowReach();
  fitting.tileReach.body = TileBodyReach();
  fitting.tileReach.castShadow = {shadow.x + ShadowOffset.x, shadow.y + ShadowOffset.y, shadow.width, shadow.height};
  Handle<ScreenAnchor> tray =
      field.smoothViews != nullptr ? field.smoothViews->GetComponentInChildren<ScreenAnchor>() : nullptr;
  fitting.largestTile = [tray] {
    const ScreenAnchor* anchor = tray.Get();
    return anchor != nullptr ? LargestTile * anchor->PixelsPerUnit() : 0.0f;
  };
}

}  // namespace TileTemplates
