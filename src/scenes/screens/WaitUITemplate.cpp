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

const Place kName{{0.5f, 0.5f}, {0, 150}, {440, 110}};
const Place kTagline{{0.5f, 0.5f}, {0, 84}, {400, 36}};
constexpr float kTileY = -30;    // centre height of the tile row
constexpr float kTileSize = 92;  // one tile of the row
constexpr float kTileSpacing = 104;
const int kFaces[] = {3, 11, 27};  // the faces shown on the row
const Place kLoading{{0.5f, 0.5f}, {0, -150}, {300, 40}};

const Color kBackdrop = Color::Hex(0x3A2F73);  // when there is no backdrop art
const Color kNameColor = Color::Hex(0xFFF4D6);
const Color kNameShadow = Color::Hex(0x1B1440, 0.55f);
const Color kTaglineColor = Color::Hex(0xD8D0FF);
const Color kLoadingColor = Color::Hex(0xFFFFFF, 0.9f);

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
  if (backdrop->sprite() == nullptr) backdrop->SetColor(kBackdrop);
  wait->main = cover;

  ScreenKit::ShadowLabel("Name", cover->transform, "TESSERA", kName, 84, kNameColor, kNameShadow);
  ScreenKit::Label("Tagline", cover->transform, Texts::Tagline, kTagline, 24, kTaglineColor, false);
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * kTileSpacing;
    UI::Image* body = ScreenKit::Picture("Tile", cover->transform, "Square/Body",
                                         {{0.5f, 0.5f}, {x, kTileY}, {kTileSize, kTileSize * 1.1f}});
    body->preserveAspect = true;
    UI::Image* face = ScreenKit::Picture("Face", body->transform, nullptr,
                                         {{0.5f, 0.5f}, {0, 4}, {kTileSize * 0.62f, kTileSize * 0.62f}});
    face->SetSprite(ScreenKit::Art(("Face/" + std::to_string(kFaces[i])).c_str()));
    face->preserveAspect = true;
  }
  ScreenKit::Label("Loading", cover->transform, Texts::Loading, kLoading, 30, kLoadingColor);
  return root;
}
