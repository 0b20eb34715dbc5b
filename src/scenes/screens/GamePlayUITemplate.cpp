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
const Place PausePlace{{0, 1}, {58, -60}, {84, 84}};
const Place SkipPlace{{1, 1}, {-58, -60}, {84, 84}};
const Place SkipVideoBadge{{1, 0}, {-10, 12}, {40, 40}};
const Place LevelPlate{{0.5f, 1}, {0, -50}, {236, 62}};
const Place LevelLabel{{0.5f, 0.5f}, {0, 2}, {200, 46}};
const Place ClockBack{{0.5f, 1}, {0, -112}, {300, 30}};
constexpr float ClockFillInset = 5;
const Place ClockSeconds{{0.5f, 0.5f}, {0, 0}, {66, 30}};  // the seconds left, on its pill mid-bar
const Place Gain{{0.5f, 0.5f}, {0, 0}, {120, 56}};         // the "+5s" that flies to the clock
constexpr Vector2 MarkSize{4, 20};                         // a star threshold's notch through the fill
constexpr float MarkStarSize = 26;                         // the star over it, half above the bar
constexpr float MarkStarY = 16;                            // the star's centre above the bar's middle
const Color GainColor = Color::Hex(0xC8F76A);
const Place PraiseWord{{0.5f, 0.5f}, {0, 0}, {176, 46}};  // placed under the ribbon when shown
const Color PraiseInk = Color::Hex(0xFFD54A);
constexpr float IconSize = 46;

// Booster row along the bottom edge: its rectangle holds the buttons and their badges, and the
// tray keeps clear of it.
constexpr float BoosterY = 96;  // centre height of the buttons
const Place BoosterRow{{0.5f, 0}, {0, BoosterY}, {430, 128}};
constexpr float BoosterSpacing = 150;  // centre to centre
constexpr float BoosterSize = 104;
constexpr float BoosterIconSize = 58;
const Place BadgePlace{{1, 1}, {-12, -12}, {46, 46}};
const Place BadgeLabel{{0.5f, 0.5f}, {0, 1}, {34, 30}};
const Place QuestFlag{{1, 1}, {-8, -8}, {38, 38}};
const Place BoosterName{{0.5f, 0}, {0, -16}, {140, 26}};

// Tooltip: a white bubble above a pointer whose tip sits on the target.
const Place TooltipBubble{{0.5f, 0.5f}, {0, 62}, {330, 66}};
const Place TooltipText{{0.5f, 0.5f}, {0, 1}, {300, 44}};
const Place TooltipPointer{{0.5f, 0.5f}, {0, 14}, {36, 28}};
constexpr float ReminderSeconds = 10;  // idle seconds before the booster buttons shake
const Color TooltipInk = Color::Hex(0x3A2A6E);

const Color PlateTint = Color::Hex(0x2B2350, 0.72f);
const Color BadgeStock = Color::Hex(0xC62828);  // red disc with the number, dark enough for white
const Color BadgeEmpty = Color::Hex(0x35B24A);  // green disc with the "+"
const Color NameColor = Color::Hex(0xFFFFFF);
const Color NameShadow = Color::Hex(0x1B1440, 0.3f);

struct BoosterSpec {
  const char* name = nullptr;    // object name
  const char* button = nullptr;  // button art
  const char* icon = nullptr;
  Texts::Id caption;
};
const BoosterSpec Boosters[] = {
    {"Hint", "Button/RoundOrange", "Icon/Hint", Texts::HintName},
    {"Shuffle", "Button/RoundBlue", "Icon/Shuffle", Texts::ShuffleName},
    {"Revert", "Button/RoundPurple", "Icon/Revert", Texts::UndoName},
};

template <class T>
Transform* AddBooster(Transform* parent, const BoosterSpec& entry, float x) {
  RippleButton* press = ScreenKit::IconButton(entry.name, parent, entry.button, entry.icon,
                                              {{0.5f, 0.5f}, {x, 0}, {BoosterSize, BoosterSize}}, BoosterIconSize);
  auto* booster = press->gameObject->AddComponent<T>();
  press->onClick.AddListener(static_cast<BoosterButton*>(booster), &BoosterButton::OnClick);
  UI::Image* badge = ScreenKit::Picture("Badge", press->transform, "UI/Circle", BadgePlace, BadgeStock);
  badge->raycastTarget = false;
  booster->badge = badge;
  booster->stockBadgeColor = BadgeStock;
  booster->emptyBadgeColor = BadgeEmpty;
  booster->value = ScreenKit::Label("Value", badge->transform, "3", BadgeLabel, BoosterButton::StockFontSize,
                                    ScreenKit::Palette::Light);
  booster->value->SetFontStyle(FontStyle::Display);
  ScreenKit::ShadowLabel("Name", press->transform, entry.caption, BoosterName, 20, NameColor, NameShadow);
  // The reminder shakes the whole button: one picture of it turned, not each of its layers.
  press->gameObject->AddComponent<UI::CachedPicture>();
  return press->transform;
}

// Drawn last, over the boosters; it never catches a tap.
void AddTooltip(Transform* parent) {
  GameObject* node = ScreenKit::Node("Tooltip", parent, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* tip = node->AddComponent<Tooltip>();
  UI::Image* pointer = ScreenKit::Picture("Point", node->transform, "UI/Pointer", TooltipPointer);
  pointer->raycastTarget = false;
  UI::Image* bubble = ScreenKit::Picture("Bubble", node->transform, "UI/RoundedRect", TooltipBubble);
  bubble->raycastTarget = false;
  tip->content = ScreenKit::Label("Content", bubble->transform, "", TooltipText, 28, TooltipInk, true);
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

  RippleButton* pause = ScreenKit::IconButton("Pause", top, "Button/RoundBlue", "Icon/Pause", PausePlace, IconSize);
  pause->onClick.AddListener(screen, &GamePlayUI::Pause);
  // A red "!" on the pause button while a quest step waits to be claimed (the quests are inside).
  UI::Image* questFlag = ScreenKit::Picture("QuestFlag", pause->transform, "UI/Badge", QuestFlag);
  questFlag->raycastTarget = false;
  ScreenKit::Label("Label", questFlag->transform, "!", BadgeLabel, 26, ScreenKit::Palette::Light);
  questFlag->gameObject->SetActive(false);
  pause->gameObject->AddComponent<QuestBadge>()->badge = questFlag->gameObject;

  RippleButton* skip = ScreenKit::IconButton("Skip", top, "Button/RoundGreen", "Icon/Skip", SkipPlace, IconSize);
  skip->onClick.AddListener(screen, &GamePlayUI::Skip);
  UI::Image* video = ScreenKit::Picture("VideoBadge", skip->transform, "UI/Circle", SkipVideoBadge, BadgeStock);
  video->raycastTarget = false;
  UI::Image* videoIcon = ScreenKit::Picture("Icon", video->transform, "Icon/Video", {{0.5f, 0.5f}, {0, 1}, {24, 24}});
  videoIcon->raycastTarget = false;

  UI::Image* plate = ScreenKit::Picture("LevelPlate", top, "UI/RoundedRect", LevelPlate, PlateTint);
  plate->raycastTarget = false;
  screen->level = ScreenKit::Label("Level", plate->transform, Texts::Fill(Texts::LevelNumber, 1LL), LevelLabel, 34,
                                   ScreenKit::Palette::Title);
  screen->level->SetFontStyle(FontStyle::Display);

  UI::Image* clockBack = ScreenKit::Picture(ClockName, top, "UI/BarBack", ClockBack);
  clockBack->raycastTarget = false;
  auto* fill = ScreenKit::Fill("Fill", clockBack->transform, ClockFillInset)->AddComponent<UI::Image>();
  fill->SetSprite(ScreenKit::Art("UI/BarFill"));
  if (fill->sprite() != nullptr) fill->SetType(UI::Image::Type::Sliced);
  fill->raycastTarget = false;
  screen->time = fill;
  screen->clock = clockBack->transform->AsRect();
  screen->calmFill = ScreenKit::Art("UI/BarFill");
  screen->hurryFill = ScreenKit::Art("UI/BarFillRed");
  // The star thresholds: below a third of the clock one star, above two thirds three. Each is a
  // notch through the fill with a star on it, so a player sees what the time left is worth.
  const float inner = ClockBack.size.x - 2 * ClockFillInset;
  for (float share : {1.0f / 3.0f, 2.0f / 3.0f}) {
    const float x = ClockFillInset + inner * share;
    UI::Image* mark = ScreenKit::Picture("StarMark", clockBack->transform, "UI/BarMark", {{0, 0.5f}, {x, 0}, MarkSize});
    mark->raycastTarget = false;
    UI::Image* star = ScreenKit::Picture("Star", mark->transform, "UI/Star",
                                         {{0.5f, 0.5f}, {0, MarkStarY}, {MarkStarSize, MarkStarSize}});
    star->preserveAspect = true;
    star->raycastTarget = false;
  }
  screen->seconds = ScreenKit::CountLabel("Seconds", clockBack->transform, "100", ClockSeconds, 22);
  screen->seconds->SetFontStyle(FontStyle::Display);
  UI::Text* gain = ScreenKit::Label("Gain", top, Texts::Fill(Texts::TimeGained, 5LL), Gain, 44, GainColor, true);
  gain->SetFontStyle(FontStyle::Display);
  screen->gainTemplate = gain;
  gain->gameObject->SetActive(false);
  // The word a streak's praise ribbon carries, on a dark plate so it reads over the board.
  UI::Text* word = ScreenKit::CountLabel("Word", top, Texts::PraiseTwoStars, PraiseWord, 32);
  word->SetFontStyle(FontStyle::Display);
  word->SetColor(PraiseInk);
  GameObject* wordPlate = word->transform->parent()->gameObject;
  wordPlate->name = "PraiseWord";
  wordPlate->SetActive(false);
  screen->praiseTemplate = wordPlate;

  Transform* row = ScreenKit::Node(BoosterRowName, top, BoosterRow)->transform;
  Transform* hint = AddBooster<HintButton>(row, Boosters[0], -BoosterSpacing);
  Transform* shuffle = AddBooster<ShuffleButton>(row, Boosters[1], 0);
  Transform* revert = AddBooster<RevertButton>(row, Boosters[2], BoosterSpacing);

  AddTooltip(top);
  auto* tutorial = root->AddComponent<Tutorial>();
  tutorial->rotationButton = hint;
  auto* reminder = root->AddComponent<ButtonTutotial>();
  reminder->MaxTime = ReminderSeconds;
  reminder->buttons = {Handle<Transform>(hint), Handle<Transform>(shuffle), Handle<Transform>(revert)};
  return root;
}
