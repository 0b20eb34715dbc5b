// The lose screen: a full tray ends the level here, with Revive (after a rewarded video, two
// more tray slots and hints on the same board) and Replay (the level afresh).
#pragma once

#include "screen_stack/MonoFrame.h"

class LoseUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "LoseUI";

  LoseUI() = default;
  LoseUI(const LoseUI& other) = default;

  void Revive();         // bound to Revive: the rewarded video, then the revive
  void RePlay();         // bound to Replay: close, then the level afresh
  void Rate();           // the store page
  void ShowLevelView();  // does nothing
};
