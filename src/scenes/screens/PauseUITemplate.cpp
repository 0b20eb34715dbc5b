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

const Place Panel{{0.5f, 0.5f}, {0, -14}, {480, 836}};
const Place Ribbon{{0.5f, 1}, {0, 14}, {320, 86}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 5}, {260, 54}};
const Place ClosePlace{{1, 1}, {-14, -14}, {62, 62}};
const Place SettingsPlace{{0, 1}, {14, -14}, {62, 62}};  // the gear, mirroring the close cross
constexpr float SettingsIcon = 34;
const Place ListTitle{{0.5f, 1}, {0, -84}, {300, 34}};
// Covers 100 to 500 below the panel's top. The round buttons start at 572 - 46 = 526, so a taller
// well runs into them.
const Place Well{{0.5f, 1}, {0, -300}, {440, 400}};  // the level list's frame
constexpr float ListInset = 10;

// The round buttons in a row, from the panel's top, captions under them. More buttons share the
// row's width: up to three keep the full spacing, five still fit at a smaller size.
constexpr float RowY = -572;
constexpr float RowWidth = 440;  // the well's width
constexpr float RowSpacing = 136;
constexpr float RoundSize = 92;
constexpr float RoundIcon = 50;
constexpr float RoundGap = 14;  // at least this between two buttons
const Place Caption{{0.5f, 0}, {0, -18}, {130, 26}};
// Covers 62 to 154 from the panel's bottom. The privacy link ends exactly at 62, so moving either
// one down or up alone makes them overlap or part.
const Place ResumePlace{{0.5f, 0}, {0, 108}, {260, 92}};
const Place Privacy{{0.5f, 0}, {0, 42}, {260, 40}};
// The daily reward and the quests, either side of RESUME.
constexpr float SideButtonSize = 70;
constexpr float SideIcon = 38;
const Place SideCaption{{0.5f, 0}, {0, -16}, {96, 24}};

// One entry of the row. A null icon means the button shows HelpMark as text instead of a picture;
// action is called on the PauseUI being built.
struct RoundButton {
  const char* name = nullptr;
  const char* art = nullptr;
  const char* icon = nullptr;
  Texts::Id caption;
  void (PauseUI::*action)() = nullptr;
};
const RoundButton Buttons[] = {
    {"Replay", "Button/RoundOrange", "Icon/Replay", Texts::Replay, &PauseUI::RePlay},
    {"Home", "Button/RoundBlue", "Icon/Home", Texts::Home, &PauseUI::Home},
    {"Rate", "Button/RoundPurple", "UI/Star", Texts::Rate, &PauseUI::Rate},
    {"HowToPlay", "Button/RoundGreen", nullptr, Texts::HelpCaption, &PauseUI::OpenHowToPlay},
};
const char* HelpMark = "?";  // the how-to-play button's face
constexpr int HelpMarkSize = 52;

// Unlike the round buttons, each of these carries its own x, since RESUME stands between them. At
// 176 with a size of 70 the inner edge is at 141, which is 11 clear of RESUME's edge at 130.
struct SideButton {
  const char* name = nullptr;
  float x = 0;
  const char* art = nullptr;
  const char* icon = nullptr;
  Texts::Id caption;
  void (PauseUI::*action)() = nullptr;
};
const SideButton SideButtons[] = {
    {"Daily", -176, "Button/RoundOrange", "Icon/Calendar", Texts::DailyCaption, &PauseUI::OpenDailyRewards},
    {"Quests", 176, "Button/RoundPurple", "Icon/Trophy", Texts::QuestsCaption, &PauseUI::OpenQuests},
};

const Texts::Id TitleText = Texts::PauseTitle;
const Texts::Id ListTitleText = Texts::LevelsTitle;
const Texts::Id ResumeText = Texts::Resume;
const Texts::Id PrivacyText = Texts::PrivacyPolicy;

const Color RibbonShadow = Color::Hex(0x1A0F33, 0.6f);
const Color WellTint = Color::Hex(0xEFE9FF);
const Color WellInner = Color::Hex(0xE2D9FB);
const Color ListTitleColor = Color::Hex(0x6C4BD8);
const Color CaptionColor = Color::Hex(0x6B5640);
const Color LinkColor = ScreenKit::Palette::Link;

}  // namespace

// Builds the tree from the root down and hands PauseUI its veil, panel and list area. The two
// button tables drive the loops, so a new entry needs only a PauseUI method and its art; the round
// row then spaces itself again.
GameObject* EndScreenTemplates::BuildPauseUI() {
  GameObject* root = ScreenKit::ScreenRoot("PauseUI");
  auto* screen = root->AddComponent<PauseUI>();
  screen->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  screen->main = panel->transform;
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Purple", Ribbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, 40, ScreenKit::Palette::Title,
                         RibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  // OnCloseButtonClicked belongs to the base MonoFrame, and the cast gives the object the same
  // class as the method pointer.
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);
  RippleButton* settings =
      ScreenKit::IconButton("Settings", p, "Button/RoundBlue", "Icon/Settings", SettingsPlace, SettingsIcon);
  settings->onClick.AddListener(screen, &PauseUI::OpenSettings);

  ScreenKit::Label("ListTitle", p, ListTitleText, ListTitle, 28, ListTitleColor);
  UI::Image* well = ScreenKit::Picture("Levels", p, "UI/RoundedRect", Well, WellTint);
  well->raycastTarget = false;
  // Fill gives a plain object inset by 10 on each side, so the sprite and slicing are set by hand.
  // The 10 units left around it show the well's lighter tint as a frame.
  UI::Image* inner = ScreenKit::Fill("Inner", well->transform, ListInset)->AddComponent<UI::Image>();
  inner->SetSprite(ScreenKit::Art("UI/RoundedRect"));
  inner->SetType(UI::Image::Type::Sliced);
  inner->SetColor(WellInner);
  inner->raycastTarget = false;
  // The level list gets the inner rectangle, 420 by 380, and so stays off the frame.
  screen->levelArea = inner->rectTransform();

  const int count = static_cast<int>(std::size(Buttons));
  // Four buttons get min(136, 440 / 4) = 110, and keep the full size because 110 - 14 = 96 is
  // above 92. Five would get 88, a size of 74 and an icon of about 40.
  const float spacing = std::min(RowSpacing, RowWidth / static_cast<float>(count));
  const float size = std::min(RoundSize, spacing - RoundGap);
  const float icon = RoundIcon * size / RoundSize;
  Place caption = Caption;
  // A caption may not be wider than the spacing, or it would run into its neighbour's: with four
  // buttons 130 becomes 110.
  caption.size.x = std::min(Caption.size.x, spacing);
  // Centre of the first button. With four it is -110 * 3 / 2 = -165, and the loop steps on to -55,
  // 55 and 165.
  float x = -spacing * static_cast<float>(count - 1) / 2;
  for (const RoundButton& button : Buttons) {
    const Place place{{0.5f, 1}, {x, RowY}, {size, size}};
    // The picture scales with the button, but the text mark is given its fixed size whatever the
    // spacing.
    RippleButton* press = button.icon != nullptr
                              ? ScreenKit::IconButton(button.name, p, button.art, button.icon, place, icon)
                              : ScreenKit::TextButton(button.name, p, button.art, HelpMark, place, HelpMarkSize);
    press->onClick.AddListener(screen, button.action);
    ScreenKit::Label("Caption", press->transform, button.caption, caption, 20, CaptionColor);
    x += spacing;
  }

  RippleButton* resume = ScreenKit::TextButton("Resume", p, "Button/Green", ResumeText, ResumePlace, 42);
  // RESUME and the close cross share one handler, so both leave the screen the same way.
  resume->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  for (const SideButton& side : SideButtons) {
    // The height is taken from RESUME, 108 + 4 = 112, so these two move with it.
    const Place place{{0.5f, 0}, {side.x, ResumePlace.position.y + 4}, {SideButtonSize, SideButtonSize}};
    RippleButton* press = ScreenKit::IconButton(side.name, p, side.art, side.icon, place, SideIcon);
    press->onClick.AddListener(screen, side.action);
    ScreenKit::Label("Caption", press->transform, side.caption, SideCaption, 18, CaptionColor);
  }

  UI::Text* link = ScreenKit::Label("Privacy", p, PrivacyText, Privacy, 22, LinkColor, false);
  // The button below sits on the label's own object, so the text itself has to take the pointer
  // hits.
  link->raycastTarget = true;
  auto* linkPress = link->gameObject->AddComponent<RippleButton>();
  linkPress->activeScale = 1.05f;
  linkPress->onClick.AddListener(screen, &PauseUI::OpenLink);
  // The underline of a link.
  UI::Image* rule =
      ScreenKit::Picture("Underline", link->transform, "UI/White", {{0.5f, 0}, {0, 4}, {150, 2}}, LinkColor);
  rule->raycastTarget = false;
  // Fits the rule to the label's words; the 150 given above is only its width at the start.
  auto* fit = link->gameObject->AddComponent<LinkUnderline>();
  fit->label = link;
  fit->rule = rule->rectTransform();
  return root;
}
