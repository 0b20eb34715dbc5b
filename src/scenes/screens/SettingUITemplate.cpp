// The settings screen: a panel with three switch rows, music, sound effects and vibration, a
// language row that names the language and steps to the next, and a DONE button.
#include "audio/Toggle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/RippleButton.h"
#include "screens/SettingUI.h"
#include "screens/SlidingToggle.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place kPanel{{0.5f, 0.5f}, {0, 0}, {450, 648}};
const Place kRibbon{{0.5f, 1}, {0, -4}, {320, 82}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 4}, {270, 52}};
const Place kClose{{1, 1}, {-16, -16}, {60, 60}};
constexpr float kRowTop = -128;  // centre of the first row, from the panel's top
constexpr float kRowSpacing = 104;
const Place kRow{{0.5f, 1}, {0, 0}, {390, 88}};
const Place kRowIcon{{0, 0.5f}, {50, 0}, {60, 60}};
const Place kRowLabel{{0, 0.5f}, {176, 0}, {172, 44}};       // clear of the switch, which starts at 266
const Place kLanguageLabel{{0, 0.5f}, {150, 0}, {128, 44}};  // beside the language's name
const Place kLanguageName{{1, 0.5f}, {-92, 0}, {156, 44}};
const Place kSwitch{{1, 0.5f}, {-70, 0}, {108, 56}};
constexpr float kKnobSize = 46;
const Place kDone{{0.5f, 0}, {0, 68}, {230, 84}};

const Color kRowTint = Color::Hex(0xFFF1D9);
const Color kIconTint = Color::Hex(0x6C4BD8);
const Color kRibbonShadow = Color::Hex(0x1A0F33, 0.6f);

struct Row {
  const char* name = nullptr;
  const char* icon = nullptr;  // the art's icon, or none for a drawn mark
  Texts::Id label;
  const char* mark = nullptr;  // the mark drawn instead of an icon, in the display face
};
const Row kRows[] = {
    {"Music", "Icon/Music", Texts::Music},
    {"Sound", "Icon/Sound", Texts::Sound},
    {"Vibration", nullptr, Texts::Vibration, "~"},
};

template <class T>
SettingUI::SwitchRow AddRow(Transform* panel, const Row& row, float y) {
  Place place = kRow;
  place.position.y = y;
  UI::Image* card = ScreenKit::Picture(row.name, panel, "UI/RoundedRect", place, kRowTint);
  card->raycastTarget = false;
  UI::Image* icon = ScreenKit::Picture("Icon", card->transform, "UI/Circle", kRowIcon, kIconTint);
  icon->raycastTarget = false;
  if (row.icon != nullptr) {
    UI::Image* glyph = ScreenKit::Picture("Glyph", icon->transform, row.icon, {{0.5f, 0.5f}, {0, 1}, {36, 36}});
    glyph->preserveAspect = true;
    glyph->raycastTarget = false;
  } else {
    UI::Text* mark = ScreenKit::Label("Glyph", icon->transform, row.mark, {{0.5f, 0.5f}, {0, 1}, {40, 40}}, 40,
                                      ScreenKit::Palette::Light);
    mark->SetFontStyle(FontStyle::Display);
  }
  ScreenKit::Label("Label", card->transform, row.label, kRowLabel, 32, ScreenKit::Palette::Ink, true,
                   TextAnchor::MiddleLeft);

  UI::Image* pill = ScreenKit::Picture("Switch", card->transform, "Button/Gray", kSwitch);
  auto* press = pill->gameObject->AddComponent<RippleButton>();
  press->activeScale = 1.06f;
  auto* toggle = pill->gameObject->AddComponent<T>();
  toggle->image = pill;
  toggle->on = ScreenKit::Art("Button/Green");
  toggle->off = ScreenKit::Art("Button/Gray");
  auto* slider = pill->gameObject->AddComponent<SlidingToggle>();
  slider->background = pill;
  slider->backgroundOn = toggle->on;
  slider->backgroundOff = toggle->off;
  auto* knob = ScreenKit::Picture("Knob", pill->transform, "UI/Circle", {{0, 0.5f}, {0, 0}, {kKnobSize, kKnobSize}});
  knob->raycastTarget = false;
  knob->rectTransform()->SetOffsetMin({0, 8});
  knob->rectTransform()->SetOffsetMax({kKnobSize, -2});
  slider->handle = knob->rectTransform();
  slider->Apply();
  press->onClick.AddListener(static_cast<Toggle*>(toggle), &Toggle::OnClick);
  press->onClick.AddListener(slider, &SlidingToggle::OnClick);
  return {toggle, slider};
}

// The language row: the whole card is the button; it names the current language in its own
// words, in the colour of a link, and steps to the next.
UI::Text* AddLanguageRow(Transform* panel, SettingUI* screen, float y) {
  Place place = kRow;
  place.position.y = y;
  UI::Image* card = ScreenKit::Picture("Language", panel, "UI/RoundedRect", place, kRowTint);
  auto* press = card->gameObject->AddComponent<RippleButton>();
  press->activeScale = 1.04f;
  press->onClick.AddListener(screen, &SettingUI::Language);
  UI::Image* icon = ScreenKit::Picture("Icon", card->transform, "UI/Circle", kRowIcon, kIconTint);
  icon->raycastTarget = false;
  UI::Text* mark =
      ScreenKit::Label("Glyph", icon->transform, "A", {{0.5f, 0.5f}, {0, 1}, {40, 40}}, 30, ScreenKit::Palette::Light);
  mark->SetFontStyle(FontStyle::Display);
  ScreenKit::Label("Label", card->transform, Texts::LanguageRow, kLanguageLabel, 32, ScreenKit::Palette::Ink, true,
                   TextAnchor::MiddleLeft);
  return ScreenKit::Label("Name", card->transform, "English", kLanguageName, 30, ScreenKit::Palette::Link, true,
                          TextAnchor::MiddleRight);
}

}  // namespace

GameObject* ScreenTemplates::BuildSettingUI() {
  GameObject* root = ScreenKit::ScreenRoot("SettingUI");
  auto* screen = root->AddComponent<SettingUI>();
  ScreenKit::Veil(root->transform);
  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Purple", kRibbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, Texts::SettingsTitle, kRibbonLabel, 40, ScreenKit::Palette::Title,
                         kRibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", kClose, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  // The music row drives the music switch ("soundmode", SoundButton) and the sound row the
  // effects switch ("sfxmode", MusicButton), as the sound buttons are wired.
  screen->switches.push_back(AddRow<SoundButton>(p, kRows[0], kRowTop));
  screen->switches.push_back(AddRow<MusicButton>(p, kRows[1], kRowTop - kRowSpacing));
  screen->switches.push_back(AddRow<VibrateButton>(p, kRows[2], kRowTop - 2 * kRowSpacing));

  screen->languageName = AddLanguageRow(p, screen, kRowTop - 3 * kRowSpacing);

  RippleButton* done = ScreenKit::TextButton("Done", p, "Button/Green", Texts::Done, kDone, 40);
  done->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);
  return root;
}
