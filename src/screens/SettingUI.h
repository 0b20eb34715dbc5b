// The settings screen: the music and sound switches, and buttons for more games, the
// leaderboard, the language, rating and two community pages, which are not connected yet.
#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"

class SlidingToggle;
class Toggle;

class SettingUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "SettingUI";

  // A switch row: the sound toggle that stores the switch and the slider that shows it.
  struct SwitchRow {
    Handle<Toggle> toggle;         // MusicButton or SoundButton: reads and writes the stored switch
    Handle<SlidingToggle> slider;  // the knob picture of the same switch
  };
  std::vector<SwitchRow> switches;  // rows of the layout, top first

  SettingUI() = default;
  SettingUI(const SettingUI& other) = default;

  // Bound to the buttons of the screen; none of them does anything.
  void MoreGame() {}
  void LeaderBoard() {}
  void Language() {}
  void Rate() {}
  void OpenCommunityPage() {}
  void OpenNewsPage() {}

  // Bound to each switch row after its toggle: the sliders follow the stored switches.
  void SyncSwitches();

 protected:
  void OnEnable() override { SyncSwitches(); }
};
