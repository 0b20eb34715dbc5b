// The loading cover: the game's backdrop with its name, a row of three tiles and a loading line,
// over everything while a level is being built.
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/Texts.h"
#include "screens/WaitUI.h"

namespace {

using ScreenKit::Place;

const Place NamePlace{{0.5f, 0.5f}, {0, 150}, {440, 110}};
const Place TaglinePlace{{0.5f, 0.5f}, {0, 84}, {400, 36}};
constexpr float TileY = -30;    // centre height of the tile row
constexpr float TileSize = 92;  // one tile of the row
constexpr float TileSpacing = 104;
const int Faces[] = {3, 11, 27};  // the faces shown on the row
const Place LoadingPlace{{0.5f, 0.5f}, {0, -150}, {300, 40}};

const Color Backdrop = Color::Hex(0x3A2F73);  // when there is no backdrop art
const Color NameColor = Color::Hex(0xFFF4D6);
const Color NameShadow = Color::Hex(0x1B1440, 0.55f);
const Color TaglineColor = Color::Hex(0xD8D0FF);
const Color LoadingColor = Color::Hex(0xFFFFFF, 0.9f);

}  // namespace

GameObject* ScreenTemplates::BuildWaitUI() {
  GameObject* root = GameObject::CreateUI("WaitUI");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(WaitOrder);
  ScreenKit::Scaler(root);
  root->AddComponent<UI::GraphicRaycaster>();
  auto* wait = root->AddComponent<WaitUI>();

  GameObject* cover = ScreenKit::Fill("Cover", root->transform);
  auto* backdrop = cover->AddComponent<UI::Image>();
  backdrop->SetSprite(ScreenKit::Art("UI/Background"));
  if (backdrop->sprite() == nullptr) backdrop->SetColor(Backdrop);
  wait->main = cover;

  ScreenKit::ShadowLabel("Name", cover->transform, "TESSERA", NamePlace, 84, NameColor, NameShadow);
  ScreenKit::Label("Tagline", cover->transform, Texts::Tagline, TaglinePlace, 24, TaglineColor, false);
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * TileSpacing;
    UI::Image* body = ScreenKit::Picture("Tile", cover->transform, "Square/Body",
                                         {{0.5f, 0.5f}, {x, TileY}, {TileSize, TileSize * 1.1f}});
    body->preserveAspect = true;
    UI::Image* face = ScreenKit::Picture("Face", body->transform, nullptr,
                                         {{0.5f, 0.5f}, {0, 4}, {TileSize * 0.62f, TileSize * 0.62f}});
    face->SetSprite(ScreenKit::Art(("Face/" + std::to_string(Faces[i])).c_str()));
    face->preserveAspect = true;
  }
  ScreenKit::Label("Loading", cover->transform, Texts::Loading, LoadingPlace, 30, LoadingColor);
  return root;
}
