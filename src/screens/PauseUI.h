// The pause screen: the panel with Resume (its close button), Settings, Replay, Home, Rate, How
// to play, the privacy link and the level list. Closing slides the panel off the top while the backdrop fades; the
// screen leaves the stack, and the clock runs again, only once the slide has finished.
#pragma once

#include "platform/engine/Handle.h"
#include "screen_stack/SlideOutFrame.h"

class RectTransform;

class PauseUI final : public SlideOutFrame {
 public:
  static constexpr const char* ClassName = "PauseUI";
  static constexpr const char* LevelViewPath = "LevelView/LevelView";  // the level list's template

  Handle<RectTransform> levelArea;  // where the level list sits in the panel (set in the template)

  PauseUI() { timeMove = 0.5f; }
  PauseUI(const PauseUI& other) = default;

  // Puts the level list into its area when its template exists, then the base show.
  void Show(const Payload& data) override;
  // Bound to the close (resume) button: the slide-out, then the dismissal.
  void OnCloseButtonClicked() override;
  // A screen opened over this one (the settings, a notice) shows alone: the panel and its veil
  // hide until it closes.
  void Pause() override;
  void Resume() override;

  void RePlay();            // the level again from its first board, then the slide-out
  void Rate();              // the store page, or a notice that it could not be opened
  void OpenSettings();      // the settings screen (music and sound) over this one
  void Home();              // the opening scene
  void Leaderboard();       // does nothing
  void OpenLink();          // the privacy-policy page in the browser
  void OpenDailyRewards();  // the daily reward calendar, over the pause screen
  void OpenQuests();        // the quest screen, over the pause screen
  void OpenHowToPlay();     // how to play, over the pause screen

 private:
  bool listPlaced = false;  // the level list has been cloned in
};
