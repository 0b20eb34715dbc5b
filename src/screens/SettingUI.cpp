// Each slider shows the stored switch of its row, read again whenever the screen needs it; the
// language row steps through the languages.
#include "screens/SettingUI.h"

#include "audio/Toggle.h"
#include "persistence/Settings.h"
#include "screens/SlidingToggle.h"
#include "screens/Texts.h"

void SettingUI::SyncSwitches() {
  for (const SwitchRow& row : switches) {
    Toggle* toggle = row.toggle.Get();
    SlidingToggle* slider = row.slider.Get();
    if (toggle != nullptr && slider != nullptr) slider->SetValue(toggle->IsOn());
  }
}

void SettingUI::Language() {
  const std::vector<Texts::Language>& all = Texts::Languages();
  size_t at = 0;
  while (at < all.size() && Texts::Current() != all[at].code) ++at;
  const char* next = all[(at + 1) % all.size()].code;
  if (Texts::Use(next)) Zelto::Settings::SetLanguage(next);
  ShowLanguage();
}

void SettingUI::ShowLanguage() {
  UI::Text* label = languageName.Get();
  if (label == nullptr) return;
  for (const Texts::Language& l : Texts::Languages())
    if (Texts::Current() == l.code) label->SetText(l.name);
}
