// The lose screen: a full tray ends the level here, with Revive (after a rewarded video, two
// more tray slots and hints on the same board) and Replay (the level afresh).
#pragma once

#include "platform/engine/Routine.h"
#include "screens/MonoFrame.h"

class LoseUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "LoseUI";
  static constexpr int ReviveCountLimit = 9;   // tray slots while the revive hints run
  static constexpr float SecondHintDelay = 1;  // seconds between the two hints
  static constexpr int SecondHintAbove = 5;    // a tray above this many tiles gets the second hint

  LoseUI() = default;
  LoseUI(const LoseUI& other) = default;

  void Revive();         // bound to Revive: the rewarded video, then the revive
  void RePlay();         // bound to Replay: close, then the level afresh
  void Rate();           // the store page
  void ShowLevelView();  // does nothing

  // The revive itself, run on the main-thread dispatcher so it outlives this screen: two more
  // slots, a hint, a second hint after a second when the tray is still crowded, then back to
  // seven slots and play, with the tray judged once more so a cleared board wins and a tray
  // still full loses.
  static Routine ReviveRoutine();
};
