// The opening scene's screen: the game's backdrop with its name and tagline, a row of three
// tiles, the level to play on a dark plate over a large PLAY button, and a card of round buttons
// (daily calendar, quests, settings) near the bottom, all inside a phone's safe area.
#include <iterator>

#include "device/SafeArea.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/HomeUI.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

// From the top of the safe area: the name and the tagline.
const Place NamePlace{{0.5f, 1}, {0, -170}, {440, 110}};
const Place TaglinePlace{{0.5f, 1}, {0, -242}, {400, 36}};
// From the centre: the tiles, the level plate and PLAY, which keeps about 60 units above the
// card below on the shortest layout (540 x 960).
constexpr float TileY = 80;     // centre height of the tile row
constexpr float TileSize = 92;  // one tile of the row
constexpr float TileSpacing = 104;
const int Faces[] = {14, 5, 22};  // the faces shown on the row
const Place PlatePlace{{0.5f, 0.5f}, {0, -40}, {240, 56}};
const Place PlateLabel{{0.5f, 0.5f}, {0, 0}, {200, 40}};
const Place PlayPlace{{0.5f, 0.5f}, {0, -140}, {300, 110}};
// From the bottom: a card holding the round buttons with their captions under them.
const Place Dock{{0.5f, 0}, {0, 128}, {470, 196}};
constexpr float RowY = 22;  // the buttons' centres above the card's
constexpr float RowSpacing = 140;
constexpr float RoundSize = 96;
constexpr float RoundIcon = 52;
const Place Caption{{0.5f, 0}, {0, -20}, {136, 28}};

struct RoundButton {
  const char* name = nullptr;
  const char* art = nullptr;
  const char* icon = nullptr;
  Texts::Id caption;
  void (HomeUI::*action)() = nullptr;
};
const RoundButton Buttons[] = {
    {"Daily", "Button/RoundOrange", "Icon/Calendar", Texts::HomeDaily, &HomeUI::OpenDailyRewards},
    {"Quests", "Button/RoundPurple", "Icon/Trophy", Texts::HomeQuests, &HomeUI::OpenQuests},
    {"Settings", "Button/RoundBlue", "Icon/Settings", Texts::HomeSettings, &HomeUI::OpenSettings},
};

// The backdrop is a light sky: the words on it are in the dark ink of the candy art, which reads
// at 4.5 : 1 or more on every part of it (light words there read under 2 : 1).
const Color Backdrop = Color::Hex(0x7FB2F0);  // when there is no backdrop art, its middle tone
const Color NameColor = ScreenKit::Palette::ArtInk;
const Color NameShadow = ScreenKit::Palette::Emboss;
const Color TaglineColor = ScreenKit::Palette::ArtInk;
const Color CaptionColor = Color::Hex(0x6B5640);  // as under the pause screen's round buttons

}  // namespace

GameObject* ScreenTemplates::BuildHomeUI() {
  GameObject* root = GameObject::CreateUI("HomeUI");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(GamePlayOrder);
  ScreenKit::Scaler(root);
  root->AddComponent<UI::GraphicRaycaster>();
  auto* screen = root->AddComponent<HomeUI>();

  // The backdrop fills the whole screen, notch included; what the player reads keeps clear of it.
  UI::Image* backdrop = ScreenKit::Fill("Backdrop", root->transform)->AddComponent<UI::Image>();
  backdrop->SetSprite(ScreenKit::Art("UI/Background"));
  if (backdrop->sprite() == nullptr) backdrop->SetColor(Backdrop);
  GameObject* safe = ScreenKit::Fill("Safe", root->transform);
  safe->AddComponent<SafeArea>();
  Transform* area = safe->transform;

  ScreenKit::ShadowLabel("Name", area, "TESSERA", NamePlace, 84, NameColor, NameShadow);
  ScreenKit::Label("Tagline", area, Texts::HomeTagline, TaglinePlace, 24, TaglineColor, false);
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * TileSpacing;
    // The middle tile sits a little higher, as if just tapped.
    const float y = TileY + (i == 1 ? 14.0f : 0.0f);
    UI::Image* body =
        ScreenKit::Picture("Tile", area, "Square/Body", {{0.5f, 0.5f}, {x, y}, {TileSize, TileSize * 1.1f}});
    body->preserveAspect = true;
    body->raycastTarget = false;
    UI::Image* face = ScreenKit::Picture("Face", body->transform, nullptr,
                                         {{0.5f, 0.5f}, {0, 4}, {TileSize * 0.62f, TileSize * 0.62f}});
    face->SetSprite(ScreenKit::Art(("Face/" + std::to_string(Faces[i])).c_str()));
    face->preserveAspect = true;
    face->raycastTarget = false;
  }

  UI::Image* plate = ScreenKit::Picture("Level", area, "UI/RoundedRect", PlatePlace, ScreenKit::Palette::Plate);
  plate->raycastTarget = false;
  screen->levelLabel = ScreenKit::Label("Label", plate->transform, Texts::Fill(Texts::LevelNumber, 1LL), PlateLabel, 30,
                                        ScreenKit::Palette::Title);
  RippleButton* play = ScreenKit::TextButton("Play", area, "Button/Green", Texts::Play, PlayPlace, 52);
  play->onClick.AddListener(screen, &HomeUI::Play);

  UI::Image* dock = ScreenKit::Picture("Dock", area, "UI/Panel", Dock);
  dock->raycastTarget = false;
  const int count = static_cast<int>(std::size(Buttons));
  float x = -RowSpacing * static_cast<float>(count - 1) / 2;
  for (const RoundButton& button : Buttons) {
    const Place place{{0.5f, 0.5f}, {x, RowY}, {RoundSize, RoundSize}};
    RippleButton* press =
        ScreenKit::IconButton(button.name, dock->transform, button.art, button.icon, place, RoundIcon);
    press->onClick.AddListener(screen, button.action);
    ScreenKit::Label("Caption", press->transform, button.caption, Caption, 22, CaptionColor);
    x += RowSpacing;
  }
  return root;
}
