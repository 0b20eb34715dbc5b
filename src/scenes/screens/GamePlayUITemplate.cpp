// The gameplay overlay: pause, level plate and skip across the top with the clock bar under
// them; the three booster buttons with their stock badges in a row along the bottom edge. All of
// it sits in a panel kept clear of a phone's notch and home indicator.
#include "device/SafeArea.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CachedPicture.h"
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
#include "screens/Texts.h"
#include "screens/Tooltip.h"
#include "screens/Tutorial.h"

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
const Place kClockSeconds{{0.5f, 0.5f}, {0, 0}, {66, 30}};  // the seconds left, on its pill mid-bar
const Place kGain{{0.5f, 0.5f}, {0, 0}, {120, 56}};         // the "+5s" that flies to the clock
constexpr Vector2 kMarkSize{4, 20};                         // a star threshold's notch through the fill
constexpr float kMarkStarSize = 26;                         // the star over it, half above the bar
constexpr float kMarkStarY = 16;                            // the star's centre above the bar's middle
const Color kGainColor = Color::Hex(0xC8F76A);
const Place kPraiseWord{{0.5f, 0.5f}, {0, 0}, {176, 46}};  // placed under the ribbon when shown
const Color kPraiseInk = Color::Hex(0xFFD54A);
constexpr float kIconSize = 46;

// Booster row along the bottom edge: its rectangle holds the buttons and their badges, and the
// tray keeps clear of it.
constexpr float kBoosterY = 96;  // centre height of the buttons
const Place kBoosterRow{{0.5f, 0}, {0, kBoosterY}, {430, 128}};
constexpr float kBoosterSpacing = 150;  // centre to centre
constexpr float kBoosterSize = 104;
constexpr float kBoosterIconSize = 58;
const Place kBadge{{1, 1}, {-12, -12}, {46, 46}};
const Place kBadgeLabel{{0.5f, 0.5f}, {0, 1}, {34, 30}};
const Place kQuestFlag{{1, 1}, {-8, -8}, {38, 38}};
const Place kBoosterName{{0.5f, 0}, {0, -16}, {140, 26}};

// Tooltip: a white bubble above a pointer whose tip sits on the target.
const Place kTooltipBubble{{0.5f, 0.5f}, {0, 62}, {330, 66}};
const Place kTooltipText{{0.5f, 0.5f}, {0, 1}, {300, 44}};
const Place kTooltipPointer{{0.5f, 0.5f}, {0, 14}, {36, 28}};
constexpr float kReminderSeconds = 10;  // idle seconds before the booster buttons shake
const Color kTooltipInk = Color::Hex(0x3A2A6E);

const Color kPlateTint = Color::Hex(0x2B2350, 0.72f);
const Color kBadgeStock = Color::Hex(0xC62828);  // red disc with the number, dark enough for white
const Color kBadgeEmpty = Color::Hex(0x35B24A);  // green disc with the "+"
const Color kNameColor = Color::Hex(0xFFFFFF);
const Color kNameShadow = Color::Hex(0x1B1440, 0.3f);

struct BoosterSpec {
  const char* name = nullptr;    // object name
  const char* button = nullptr;  // button art
  const char* icon = nullptr;
  Texts::Id caption;
};
const BoosterSpec kBoosters[] = {
    {"Hint", "Button/RoundOrange", "Icon/Hint", Texts::HintName},
    {"Shuffle", "Button/RoundBlue", "Icon/Shuffle", Texts::ShuffleName},
    {"Revert", "Button/RoundPurple", "Icon/Revert", Texts::UndoName},
};

template <class T>
Transform* AddBooster(Transform* parent, const BoosterSpec& entry, float x) {
  RippleButton* press = ScreenKit::IconButton(entry.name, parent, entry.button, entry.icon,
                                              {{0.5f, 0.5f}, {x, 0}, {kBoosterSize, kBoosterSize}}, kBoosterIconSize);
  auto* booster = press->gameObject->AddComponent<T>();
  press->onClick.AddListener(static_cast<BoosterButton*>(booster), &BoosterButton::OnClick);
  UI::Image* badge = ScreenKit::Picture("Badge", press->transform, "UI/Circle", kBadge, kBadgeStock);
  badge->raycastTarget = false;
  booster->badge = badge;
  booster->stockBadgeColor = kBadgeStock;
  booster->emptyBadgeColor = kBadgeEmpty;
  booster->value = ScreenKit::Label("Value", badge->transform, "3", kBadgeLabel, BoosterButton::StockFontSize,
                                    ScreenKit::Palette::Light);
  booster->value->SetFontStyle(FontStyle::Display);
  ScreenKit::ShadowLabel("Name", press->transform, entry.caption, kBoosterName, 20, kNameColor, kNameShadow);
  // The reminder shakes the whole button: one picture of it turned, not each of its layers.
  press->gameObject->AddComponent<UI::CachedPicture>();
  return press->transform;
}

// Drawn last, over the boosters; it never catches a tap.
void AddTooltip(Transform* parent) {
  GameObject* node = ScreenKit::Node("Tooltip", parent, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* tip = node->AddComponent<Tooltip>();
  UI::Image* pointer = ScreenKit::Picture("Point", node->transform, "UI/Pointer", kTooltipPointer);
  pointer->raycastTarget = false;
  UI::Image* bubble = ScreenKit::Picture("Bubble", node->transform, "UI/RoundedRect", kTooltipBubble);
  bubble->raycastTarget = false;
  tip->content = ScreenKit::Label("Content", bubble->transform, "", kTooltipText, 28, kTooltipInk, true);
  tip->tooltip = bubble->transform->AsRect();
  tip->point = pointer->transform->AsRect();
  bubble->gameObject->SetActive(false);
  pointer->gameObject->SetActive(false);
}

}  // namespace

GameObject* ScreenTemplates::BuildGamePlayUI() {
  GameObject* root = GameObject::CreateUI("GamePlayUI");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(GamePlayOrder);
  ScreenKit::Scaler(root);
  root->AddComponent<UI::GraphicRaycaster>();
  auto* screen = root->AddComponent<GamePlayUI>();
  GameObject* safe = ScreenKit::Fill("Safe", root->transform);
  safe->AddComponent<SafeArea>();
  Transform* top = safe->transform;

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
  screen->level = ScreenKit::Label("Level", plate->transform, Texts::Fill(Texts::LevelNumber, 1LL), kLevelLabel, 34,
                                   ScreenKit::Palette::Title);
  screen->level->SetFontStyle(FontStyle::Display);

  UI::Image* clockBack = ScreenKit::Picture(ClockName, top, "UI/BarBack", kClockBack);
  clockBack->raycastTarget = false;
  auto* fill = ScreenKit::Fill("Fill", clockBack->transform, kClockFillInset)->AddComponent<UI::Image>();
  fill->SetSprite(ScreenKit::Art("UI/BarFill"));
  if (fill->sprite() != nullptr) fill->SetType(UI::Image::Type::Sliced);
  fill->raycastTarget = false;
  screen->time = fill;
  screen->clock = clockBack->transform->AsRect();
  screen->calmFill = ScreenKit::Art("UI/BarFill");
  screen->hurryFill = ScreenKit::Art("UI/BarFillRed");
  // The star thresholds: below a third of the clock one star, above two thirds three. Each is a
  // notch through the fill with a star on it, so a player sees what the time left is worth.
  const float inner = kClockBack.size.x - 2 * kClockFillInset;
  for (float share : {1.0f / 3.0f, 2.0f / 3.0f}) {
    const float x = kClockFillInset + inner * share;
    UI::Image* mark =
        ScreenKit::Picture("StarMark", clockBack->transform, "UI/BarMark", {{0, 0.5f}, {x, 0}, kMarkSize});
    mark->raycastTarget = false;
    UI::Image* star = ScreenKit::Picture("Star", mark->transform, "UI/Star",
                                         {{0.5f, 0.5f}, {0, kMarkStarY}, {kMarkStarSize, kMarkStarSize}});
    star->preserveAspect = true;
    star->raycastTarget = false;
  }
  screen->seconds = ScreenKit::CountLabel("Seconds", clockBack->transform, "100", kClockSeconds, 22);
  screen->seconds->SetFontStyle(FontStyle::Display);
  UI::Text* gain = ScreenKit::Label("Gain", top, Texts::Fill(Texts::TimeGained, 5LL), kGain, 44, kGainColor, true);
  gain->SetFontStyle(FontStyle::Display);
  screen->gainTemplate = gain;
  gain->gameObject->SetActive(false);
  // The word a streak's praise ribbon carries, on a dark plate so it reads over the board.
  UI::Text* word = ScreenKit::CountLabel("Word", top, Texts::PraiseTwoStars, kPraiseWord, 32);
  word->SetFontStyle(FontStyle::Display);
  word->SetColor(kPraiseInk);
  GameObject* wordPlate = word->transform->parent()->gameObject;
  wordPlate->name = "PraiseWord";
  wordPlate->SetActive(false);
  screen->praiseTemplate = wordPlate;

  Transform* row = ScreenKit::Node(BoosterRowName, top, kBoosterRow)->transform;
  Transform* hint = AddBooster<HintButton>(row, kBoosters[0], -kBoosterSpacing);
  Transform* shuffle = AddBooster<ShuffleButton>(row, kBoosters[1], 0);
  Transform* revert = AddBooster<RevertButton>(row, kBoosters[2], kBoosterSpacing);

  AddTooltip(top);
  auto* tutorial = root->AddComponent<Tutorial>();
  tutorial->rotationButton = hint;
  auto* reminder = root->AddComponent<ButtonTutotial>();
  reminder->MaxTime = kReminderSeconds;
  reminder->buttons = {Handle<Transform>(hint), Handle<Transform>(shuffle), Handle<Transform>(revert)};
  return root;
}
