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

const Place Panel{{0.5f, 0.5f}, {0, 0}, {450, 648}};
const Place Ribbon{{0.5f, 1}, {0, -4}, {320, 82}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 4}, {270, 52}};
const Place ClosePlace{{1, 1}, {-16, -16}, {60, 60}};
constexpr float RowTop = -128;  // centre of the first row, from the panel's top
constexpr float RowSpacing = 104;
const Place RowPlace{{0.5f, 1}, {0, 0}, {390, 88}};
const Place RowIcon{{0, 0.5f}, {50, 0}, {60, 60}};
const Place RowLabel{{0, 0.5f}, {176, 0}, {172, 44}};       // clear of the switch, which starts at 266
const Place LanguageLabel{{0, 0.5f}, {150, 0}, {128, 44}};  // beside the language's name
const Place LanguageName{{1, 0.5f}, {-92, 0}, {156, 44}};
const Place Switch{{1, 0.5f}, {-70, 0}, {108, 56}};
constexpr float KnobSize = 46;
const Place DonePlace{{0.5f, 0}, {0, 68}, {230, 84}};

const Color RowTint = Color::Hex(0xFFF1D9);
const Color IconTint = Color::Hex(0x6C4BD8);
const Color RibbonShadow = Color::Hex(0x1A0F33, 0.6f);

struct Row {
  const char* name = nullptr;
  const char* icon = nullptr;  // the art's icon
  Texts::Id label;
};
const Row Rows[] = {
    {"Music", "Icon/Music", Texts::Music},
    {"Sound", "Icon/Sound", Texts::Sound},
    {"Vibration", "Icon/Vibrate", Texts::Vibration},
};

template <class T>
SettingUI::SwitchRow AddRow(Transform* panel, const Row& row, float y) {
  Place place = RowPlace;
  place.position.y = y;
  UI::Image* card = ScreenKit::Picture(row.name, panel, "UI/RoundedRect", place, RowTint);
  card->raycastTarget = false;
  UI::Image* icon = ScreenKit::Picture("Icon", card->transform, "UI/Circle", RowIcon, IconTint);
  icon->raycastTarget = false;
  UI::Image* glyph = ScreenKit::Picture("Glyph", icon->transform, row.icon, {{0.5f, 0.5f}, {0, 1}, {36, 36}});
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  ScreenKit::Label("Label", card->transform, row.label, RowLabel, 32, ScreenKit::Palette::Ink, true,
                   TextAnchor::MiddleLeft);

  UI::Image* pill = ScreenKit::Picture("Switch", card->transform, "Button/Gray", Switch);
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
  auto* knob = ScreenKit::Picture("Knob", pill->transform, "UI/Circle", {{0, 0.5f}, {0, 0}, {KnobSize, KnobSize}});
  knob->raycastTarget = false;
  knob->rectTransform()->SetOffsetMin({0, 8});
  knob->rectTransform()->SetOffsetMax({KnobSize, -2});
  slider->handle = knob->rectTransform();
  slider->Apply();
  press->onClick.AddListener(static_cast<Toggle*>(toggle), &Toggle::OnClick);
  press->onClick.AddListener(slider, &SlidingToggle::OnClick);
  return {toggle, slider};
}

// The language row: the whole card is the button; it names the current language in its own
// words, in the colour of a link, and steps to the next.
UI::Text* AddLanguageRow(Transform* panel, SettingUI* screen, float y) {
  Place place = RowPlace;
  place.position.y = y;
  UI::Image* card = ScreenKit::Picture("Language", panel, "UI/RoundedRect", place, RowTint);
  auto* press = card->gameObject->AddComponent<RippleButton>();
  press->activeScale = 1.04f;
  press->onClick.AddListener(screen, &SettingUI::Language);
  UI::Image* icon = ScreenKit::Picture("Icon", card->transform, "UI/Circle", RowIcon, IconTint);
  icon->raycastTarget = false;
  UI::Text* mark =
      ScreenKit::Label("Glyph", icon->transform, "A", {{0.5f, 0.5f}, {0, 1}, {40, 40}}, 30, ScreenKit::Palette::Light);
  mark->SetFontStyle(FontStyle::Display);
  ScreenKit::Label("Label", card->transform, Texts::LanguageRow, LanguageLabel, 32, ScreenKit::Palette::Ink, true,
                   TextAnchor::MiddleLeft);
  return ScreenKit::Label("Name", card->transform, "English", LanguageName, 30, ScreenKit::Palette::Link, true,
                          TextAnchor::MiddleRight);
}

}  // namespace

GameObject* ScreenTemplates::BuildSettingUI() {
  GameObject* root = ScreenKit::ScreenRoot("SettingUI");
  auto* screen = root->AddComponent<SettingUI>();
  ScreenKit::Veil(root->transform);
  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Purple", Ribbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, Texts::SettingsTitle, RibbonLabel, 40, ScreenKit::Palette::Title,
                         RibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  // The music row drives the music switch ("soundmode", SoundButton) and the sound row the
  // effects switch ("sfxmode", MusicButton), as the sound buttons are wired.
  screen->switches.push_back(AddRow<SoundButton>(p, Rows[0], RowTop));
  screen->switches.push_back(AddRow<MusicButton>(p, Rows[1], RowTop - RowSpacing));
  screen->switches.push_back(AddRow<VibrateButton>(p, Rows[2], RowTop - 2 * RowSpacing));

  screen->languageName = AddLanguageRow(p, screen, RowTop - 3 * RowSpacing);

  RippleButton* done = ScreenKit::TextButton("Done", p, "Button/Green", Texts::Done, DonePlace, 40);
  done->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);
  return root;
}
