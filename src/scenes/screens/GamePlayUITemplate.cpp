// The gameplay overlay: pause, level plate and skip across the top with the clock bar under
// them; the three booster buttons with their stock badges along the bottom edge.
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/QuestView.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/BoosterButton.h"
#include "screens/GamePlayUI.h"
#include "screens/RippleButton.h"

namespace {

using ScreenKit::Place;

// Top bar (canvas units from the top corners and the top centre).
const Place kPause{{0, 1}, {58, -60}, {84, 84}};
const Place kSkip{{1, 1}, {-58, -60}, {84, 84}};
const Place kSkipVideoBadge{{1, 0}, {-10, 12}, {40, 40}};
const Place kLevelPlate{{0.5f, 1}, {0, -50}, {236, 62}};
const Place kLevelLabel{{0.5f, 0.5f}, {0, 2}, {200, 46}};
const Place kClockBack{{0.5f, 1}, {0, -112}, {300, 30}};
constexpr float kClockFillInset = 5;
constexpr float kIconSize = 46;

// Booster row along the bottom edge.
constexpr float kBoosterY = 96;         // centre height of the buttons
constexpr float kBoosterSpacing = 150;  // centre to centre
constexpr float kBoosterSize = 104;
constexpr float kBoosterIconSize = 58;
const Place kBadge{{1, 1}, {-12, -12}, {46, 46}};
const Place kBadgeLabel{{0.5f, 0.5f}, {0, 1}, {34, 30}};
const Place kQuestFlag{{1, 1}, {-8, -8}, {38, 38}};
const Place kBoosterName{{0.5f, 0}, {0, -16}, {140, 26}};

const Color kPlateTint = Color::Hex(0x2B2350, 0.72f);
const Color kBadgeStock = Color::Hex(0xE8453C);  // red disc with the number
const Color kBadgeEmpty = Color::Hex(0x35B24A);  // green disc with the "+"
const Color kNameColor = Color::Hex(0xFFFFFF);
const Color kNameShadow = Color::Hex(0x1B1440, 0.3f);

struct BoosterSpec {
  const char* name;    // object name
  const char* button;  // button art
  const char* icon;
  const char* caption;
};
const BoosterSpec kBoosters[] = {
    {"Hint", "Button/RoundOrange", "Icon/Hint", "HINT"},
    {"Shuffle", "Button/RoundBlue", "Icon/Shuffle", "SHUFFLE"},
    {"Revert", "Button/RoundPurple", "Icon/Revert", "UNDO"},
};

template <class T>
void AddBooster(Transform* parent, const BoosterSpec& entry, float x) {
  RippleButton* press =
      ScreenKit::IconButton(entry.name, parent, entry.button, entry.icon,
                            {{0.5f, 0}, {x, kBoosterY}, {kBoosterSize, kBoosterSize}}, kBoosterIconSize);
  auto* booster = press->gameObject->AddComponent<T>();
  press->onClick.AddListener(static_cast<BoosterButton*>(booster), &BoosterButton::OnClick);
  UI::Image* badge = ScreenKit::Picture("Badge", press->transform, "UI/Circle", kBadge, kBadgeStock);
  badge->raycastTarget = false;
  booster->badge = badge;
  booster->stockBadgeColor = kBadgeStock;
  booster->emptyBadgeColor = kBadgeEmpty;
  booster->value = ScreenKit::Label("Value", badge->transform, "3", kBadgeLabel, BoosterButton::StockFontSize,
                                    ScreenKit::Palette::Light);
  ScreenKit::ShadowLabel("Name", press->transform, entry.caption, kBoosterName, 20, kNameColor, kNameShadow);
}

}  // namespace

GameObject* ScreenTemplates::BuildGamePlayUI() {
  GameObject* root = GameObject::CreateUI("GamePlayUI");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(GamePlayOrder);
  root->AddComponent<UI::CanvasScaler>();
  root->AddComponent<UI::GraphicRaycaster>();
  auto* screen = root->AddComponent<GamePlayUI>();
  Transform* top = root->transform;

  RippleButton* pause = ScreenKit::IconButton("Pause", top, "Button/RoundBlue", "Icon/Pause", kPause, kIconSize);
  pause->onClick.AddListener(screen, &GamePlayUI::Pause);
  // A red "!" on the pause button while a quest step waits to be claimed (the quests are inside).
  UI::Image* questFlag = ScreenKit::Picture("QuestFlag", pause->transform, "UI/Badge", kQuestFlag);
  questFlag->raycastTarget = false;
  ScreenKit::Label("Label", questFlag->transform, "!", kBadgeLabel, 26, ScreenKit::Palette::Light);
  questFlag->gameObject->SetActive(false);
  pause->gameObject->AddComponent<QuestBadge>()->badge = questFlag->gameObject;

  RippleButton* skip = ScreenKit::IconButton("Skip", top, "Button/RoundGreen", "Icon/Skip", kSkip, kIconSize);
  skip->onClick.AddListener(screen, &GamePlayUI::Skip);
  UI::Image* video = ScreenKit::Picture("VideoBadge", skip->transform, "UI/Circle", kSkipVideoBadge, kBadgeStock);
  video->raycastTarget = false;
  UI::Image* videoIcon = ScreenKit::Picture("Icon", video->transform, "Icon/Video", {{0.5f, 0.5f}, {0, 1}, {24, 24}});
  videoIcon->raycastTarget = false;

  UI::Image* plate = ScreenKit::Picture("LevelPlate", top, "UI/RoundedRect", kLevelPlate, kPlateTint);
  plate->raycastTarget = false;
  screen->level = ScreenKit::Label("Level", plate->transform, "LEVEL 1", kLevelLabel, 34, ScreenKit::Palette::Title);

  UI::Image* clockBack = ScreenKit::Picture("Clock", top, "UI/BarBack", kClockBack);
  clockBack->raycastTarget = false;
  auto* fill = ScreenKit::Fill("Fill", clockBack->transform, kClockFillInset)->AddComponent<UI::Image>();
  fill->SetSprite(ScreenKit::Art("UI/BarFill"));
  if (fill->sprite() != nullptr) fill->SetType(UI::Image::Type::Sliced);
  fill->raycastTarget = false;
  screen->time = fill;

  AddBooster<HintButton>(top, kBoosters[0], -kBoosterSpacing);
  AddBooster<ShuffleButton>(top, kBoosters[1], 0);
  AddBooster<RevertButton>(top, kBoosters[2], kBoosterSpacing);
  return root;
}
