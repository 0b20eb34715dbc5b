// The pause screen: a tall panel under a purple "PAUSED" ribbon with a settings gear and a close
// cross in its top corners, the level list in a framed well, a row of round buttons (Replay, Home,
// Rate, How to play), a large RESUME button and the privacy-policy link at the bottom.
#include <algorithm>
#include <iterator>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/LinkUnderline.h"
#include "screens/PauseUI.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place kPanel{{0.5f, 0.5f}, {0, -14}, {480, 836}};
const Place kRibbon{{0.5f, 1}, {0, 14}, {320, 86}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 5}, {260, 54}};
const Place kClose{{1, 1}, {-14, -14}, {62, 62}};
const Place kSettings{{0, 1}, {14, -14}, {62, 62}};  // the gear, mirroring the close cross
constexpr float kSettingsIcon = 34;
const Place kListTitle{{0.5f, 1}, {0, -84}, {300, 34}};
const Place kWell{{0.5f, 1}, {0, -300}, {440, 400}};  // the level list's frame
constexpr float kListInset = 10;

// The round buttons in a row, from the panel's top, captions under them. More buttons share the
// row's width: up to three keep the full spacing, five still fit at a smaller size.
constexpr float kRowY = -572;
constexpr float kRowWidth = 440;  // the well's width
constexpr float kRowSpacing = 136;
constexpr float kRoundSize = 92;
constexpr float kRoundIcon = 50;
constexpr float kRoundGap = 14;  // at least this between two buttons
const Place kCaption{{0.5f, 0}, {0, -18}, {130, 26}};
const Place kResume{{0.5f, 0}, {0, 108}, {260, 92}};
const Place kPrivacy{{0.5f, 0}, {0, 42}, {260, 40}};
// The daily reward and the quests, either side of RESUME.
constexpr float kSideButtonSize = 70;
constexpr float kSideIcon = 38;
const Place kSideCaption{{0.5f, 0}, {0, -16}, {96, 24}};

struct RoundButton {
  const char* name = nullptr;
  const char* art = nullptr;
  const char* icon = nullptr;
  Texts::Id caption;
  void (PauseUI::*action)() = nullptr;
};
const RoundButton kButtons[] = {
    {"Replay", "Button/RoundOrange", "Icon/Replay", Texts::Replay, &PauseUI::RePlay},
    {"Home", "Button/RoundBlue", "Icon/Home", Texts::Home, &PauseUI::Home},
    {"Rate", "Button/RoundPurple", "UI/Star", Texts::Rate, &PauseUI::Rate},
    {"HowToPlay", "Button/RoundGreen", nullptr, Texts::HelpCaption, &PauseUI::OpenHowToPlay},
};
const char* kHelpMark = "?";  // the how-to-play button's face
constexpr int kHelpMarkSize = 52;

struct SideButton {
  const char* name = nullptr;
  float x = 0;
  const char* art = nullptr;
  const char* icon = nullptr;
  Texts::Id caption;
  void (PauseUI::*action)() = nullptr;
};
const SideButton kSideButtons[] = {
    {"Daily", -176, "Button/RoundOrange", "Icon/Calendar", Texts::DailyCaption, &PauseUI::OpenDailyRewards},
    {"Quests", 176, "Button/RoundPurple", "Icon/Trophy", Texts::QuestsCaption, &PauseUI::OpenQuests},
};

const Texts::Id kTitle = Texts::PauseTitle;
const Texts::Id kListTitleText = Texts::LevelsTitle;
const Texts::Id kResumeText = Texts::Resume;
const Texts::Id kPrivacyText = Texts::PrivacyPolicy;

const Color kRibbonShadow = Color::Hex(0x1A0F33, 0.6f);
const Color kWellTint = Color::Hex(0xEFE9FF);
const Color kWellInner = Color::Hex(0xE2D9FB);
const Color kListTitleColor = Color::Hex(0x6C4BD8);
const Color kCaptionColor = Color::Hex(0x6B5640);
const Color kLinkColor = ScreenKit::Palette::Link;

}  // namespace

GameObject* EndScreenTemplates::BuildPauseUI() {
  GameObject* root = ScreenKit::ScreenRoot("PauseUI");
  auto* screen = root->AddComponent<PauseUI>();
  screen->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  screen->main = panel->transform;
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Purple", kRibbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, kTitle, kRibbonLabel, 40, ScreenKit::Palette::Title,
                         kRibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", kClose, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);
  RippleButton* settings =
      ScreenKit::IconButton("Settings", p, "Button/RoundBlue", "Icon/Settings", kSettings, kSettingsIcon);
  settings->onClick.AddListener(screen, &PauseUI::OpenSettings);

  ScreenKit::Label("ListTitle", p, kListTitleText, kListTitle, 28, kListTitleColor);
  UI::Image* well = ScreenKit::Picture("Levels", p, "UI/RoundedRect", kWell, kWellTint);
  well->raycastTarget = false;
  UI::Image* inner = ScreenKit::Fill("Inner", well->transform, kListInset)->AddComponent<UI::Image>();
  inner->SetSprite(ScreenKit::Art("UI/RoundedRect"));
  inner->SetType(UI::Image::Type::Sliced);
  inner->SetColor(kWellInner);
  inner->raycastTarget = false;
  screen->levelArea = inner->rectTransform();

  const int count = static_cast<int>(std::size(kButtons));
  const float spacing = std::min(kRowSpacing, kRowWidth / static_cast<float>(count));
  const float size = std::min(kRoundSize, spacing - kRoundGap);
  const float icon = kRoundIcon * size / kRoundSize;
  Place caption = kCaption;
  caption.size.x = std::min(kCaption.size.x, spacing);
  float x = -spacing * static_cast<float>(count - 1) / 2;
  for (const RoundButton& button : kButtons) {
    const Place place{{0.5f, 1}, {x, kRowY}, {size, size}};
    RippleButton* press = button.icon != nullptr
                              ? ScreenKit::IconButton(button.name, p, button.art, button.icon, place, icon)
                              : ScreenKit::TextButton(button.name, p, button.art, kHelpMark, place, kHelpMarkSize);
    press->onClick.AddListener(screen, button.action);
    ScreenKit::Label("Caption", press->transform, button.caption, caption, 20, kCaptionColor);
    x += spacing;
  }

  RippleButton* resume = ScreenKit::TextButton("Resume", p, "Button/Green", kResumeText, kResume, 42);
  resume->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  for (const SideButton& side : kSideButtons) {
    const Place place{{0.5f, 0}, {side.x, kResume.position.y + 4}, {kSideButtonSize, kSideButtonSize}};
    RippleButton* press = ScreenKit::IconButton(side.name, p, side.art, side.icon, place, kSideIcon);
    press->onClick.AddListener(screen, side.action);
    ScreenKit::Label("Caption", press->transform, side.caption, kSideCaption, 18, kCaptionColor);
  }

  UI::Text* link = ScreenKit::Label("Privacy", p, kPrivacyText, kPrivacy, 22, kLinkColor, false);
  link->raycastTarget = true;
  auto* linkPress = link->gameObject->AddComponent<RippleButton>();
  linkPress->activeScale = 1.05f;
  linkPress->onClick.AddListener(screen, &PauseUI::OpenLink);
  // The underline of a link.
  UI::Image* rule =
      ScreenKit::Picture("Underline", link->transform, "UI/White", {{0.5f, 0}, {0, 4}, {150, 2}}, kLinkColor);
  rule->raycastTarget = false;
  auto* fit = link->gameObject->AddComponent<LinkUnderline>();
  fit->label = link;
  fit->rule = rule->rectTransform();
  return root;
}
