// Each slider shows the stored switch of its row, read again whenever the screen needs it.
#include "screens/SettingUI.h"

#include "audio/Toggle.h"
#include "screens/SlidingToggle.h"

void SettingUI::SyncSwitches() {
  for (const SwitchRow& row : switches) {
    Toggle* toggle = row.toggle.Get();
    SlidingToggle* slider = row.slider.Get();
    if (toggle != nullptr && slider != nullptr) slider->SetValue(toggle->IsOn());
  }
}
