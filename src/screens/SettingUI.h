// The settings screen: the music, sound and vibration switches, and buttons for more games, the
// leaderboard, rating and two community pages, which are not connected yet, and the language
// row, which steps through the languages the game is written in and stores the choice.
#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screen_stack/MonoFrame.h"

class SlidingToggle;
class Toggle;

class SettingUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "SettingUI";

  // A switch row: the sound toggle that stores the switch and the slider that shows it.
  struct SwitchRow {
    Handle<Toggle> toggle;         // MusicButton, SoundButton or VibrateButton: reads and writes the stored switch
    Handle<SlidingToggle> slider;  // the knob picture of the same switch
  };
  std::vector<SwitchRow> switches;  // rows of the layout, top first
  Handle<UI::Text> languageName;    // the language row's words: the current language's own name

  SettingUI() = default;
  SettingUI(const SettingUI& other) = default;

  // Bound to the buttons of the screen; of them only Language does something: it reads every
  // screen in the next language at once and stores the choice.
  void MoreGame() {}
  void LeaderBoard() {}
  void Language();
  // The language row shows the current language.
  void ShowLanguage();
  void Rate() {}
  void OpenCommunityPage() {}
  void OpenNewsPage() {}

  // Bound to each switch row after its toggle: the sliders follow the stored switches.
  void SyncSwitches();

 protected:
  void OnEnable() override {
    SyncSwitches();
    ShowLanguage();
  }
};
