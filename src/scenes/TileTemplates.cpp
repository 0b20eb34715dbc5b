// Tile and tray item templates and the play field. The numbers that place and colour them are
// data at the top; one world unit is one board cell.
#include "scenes/TileTemplates.h"

#include "board_view/GameLoader.h"
#include "board_view/ScreenAnchor.h"
#include "board_view/SkinResource.h"
#include "board_view/SmoothItem.h"
#include "board_view/SmoothViews.h"
#include "board_view/SquareView.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/FaceAtlas.h"

namespace TileTemplates {
namespace {

// ---- layout and colours -------------------------------------------------------------------
constexpr const char* kBodySprite = "Square/Body";     // raised tile, pivot at the centre of its top face
constexpr const char* kSlotSprite = "UI/TraySlot";     // one recessed slot of the tray
constexpr Vector2 kTileCollider{0.92f, 0.92f};         // what a finger hits: the top face and its edge
constexpr Color kCoveredTint{0.56f, 0.55f, 0.66f, 1};  // covered tiles: darker, a little cooler
constexpr float kTraySpace = 1.3f;                     // between slot centres, tray units
constexpr int kTraySlots = 7;                          // slot pictures drawn (the tray's normal limit)
constexpr Vector2 kTrayViewport{0.5f, 0.205f};         // the tray's middle on screen: just above the booster row
constexpr Vector3 kTrayOffset{-kTraySpace * (kTraySlots - 1) / 2, 0, 0};  // slot 0 left of the middle
constexpr float kTrayReferenceSize = 8.65f;     // camera size at which a tray tile is one world unit (8 x 8 board)
constexpr float kTrayReferenceWidth = 9.73f;    // view width at that size on a 9 : 16 screen
constexpr Vector3 kSlotOffset{0, -0.04f, 0};    // the slot sits a little below the tile resting in it
constexpr Vector3 kSlotScale{1.12f, 1.12f, 1};  // the slot picture a little wider than a tile
constexpr int kSlotOrder = -100;                // under every tile, flying ones included
constexpr int kFallbackFaceCount = 48;          // faces of a skin without art (engines without a back-end)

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
  view->emptySquare = Picture("Body", root->transform, kBodySprite);
  view->avatar = Picture("Face", root->transform, nullptr);
  view->disableColor = kCoveredTint;
  root->AddComponent<BoxCollider2D>()->size = kTileCollider;
  return root;
}

GameObject* BuildTrayItem() {
  GameObject* root = GameObject::Create("TrayItem");
  auto* item = root->AddComponent<SmoothItem>();
  item->bg = Picture("Body", root->transform, kBodySprite);
  item->image = Picture("Face", root->transform, nullptr);
  return root;
}

}  // namespace

void Register() {
  Resources::RegisterTemplate(SquarePath, BuildSquare);
  Resources::RegisterTemplate(TrayItemPath, BuildTrayItem);
  Resources::RegisterAsset<SkinResource>("SkinResource", [] {
    IBackend* backend = Engine::Current().GetBackend();
    return SkinResource::FromAtlas(backend != nullptr ? &backend->Sprites() : nullptr, kFallbackFaceCount);
  });
}

Playfield BuildPlayfield(Transform* parent) {
  Playfield field;
  GameObject* loader = GameObject::Create("GameLoader", parent);
  field.gameLoader = loader->AddComponent<GameLoader>();
  field.gameLoader->squareTemplate = Resources::Load<GameObject>(SquarePath);

  GameObject* tray = GameObject::Create("SmoothViews", parent);
  GameObject* anchor = GameObject::Create("Tray", tray->transform);
  auto* place = anchor->AddComponent<ScreenAnchor>();
  place->viewport = kTrayViewport;
  place->offset = kTrayOffset;
  place->referenceSize = kTrayReferenceSize;
  place->referenceWidth = kTrayReferenceWidth;
  for (int k = 0; k < kTraySlots; ++k) {
    SpriteRenderer* slot = Picture("Slot", anchor->transform, kSlotSprite);
    slot->transform->SetLocalPosition(Vector3{kTraySpace * static_cast<float>(k), 0, 0} + kSlotOffset);
    slot->transform->SetLocalScale(kSlotScale);
    slot->SetSortingOrder(kSlotOrder);
  }
  field.smoothViews = tray->AddComponent<SmoothViews>();
  field.smoothViews->itemTemplate = Resources::Load<GameObject>(TrayItemPath);
  field.smoothViews->parent = anchor->transform;
  field.smoothViews->space = kTraySpace;
  return field;
}

}  // namespace TileTemplates
