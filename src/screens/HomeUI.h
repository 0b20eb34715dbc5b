// The opening scene's screen: the game's name, the level to play with its PLAY button, and the
// daily calendar, the quests and the settings one tap away. Home on the pause screen comes here
// (a first start goes straight to level 1's board instead); PLAY goes to the stored level's board.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"

namespace UI {
class Text;
}

// The opening scene's home screen is a scene-bound singleton; on any other scene TryInstance()
// answers null.
class HomeUI final : public SingletonBind<HomeUI> {
 public:
  static constexpr int SceneIndex = 1;      // the opening scene's number among the scenes
  static constexpr int PlaySceneIndex = 0;  // the main scene, with the board

  Handle<UI::Text> levelLabel;  // "LEVEL N" of the level PLAY opens (set in the template)

  HomeUI() { wantsFrameCalls = false; }
  HomeUI(const HomeUI& other) = default;

  void Play();  // the main scene, which resumes the stored level; a second press is ignored
  void OpenDailyRewards();
  void OpenQuests();
  void OpenSettings();
  bool Leaving() const { return leaving; }  // PLAY was pressed: the board's scene is on its way

 protected:
  void OnEnable() override;  // the level label reads the stored level

 private:
  // A popup over the screen takes the taps; a press that reached a button under it, or one after
  // PLAY, opens nothing.
  bool MayOpen() const;
  bool leaving = false;
};
