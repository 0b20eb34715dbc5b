// The full-screen stand-in for a rewarded video: a short animated card with a countdown and a
// close control. Watching to the end earns the reward; closing early earns nothing. While it is
// up the game's time stands still and nothing behind it can be tapped, as under a real ad.
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace UI {
class Text;
class Image;
}  // namespace UI

class AdOverlay final : public Component {
 public:
  static constexpr int SortingOrder = 1000;  // above every screen and the loading cover

  Handle<UI::Text> countdown;  // "Reward in 5"
  Handle<UI::Image> bar;       // progress of the video, filled from the left

  // Builds the overlay in the running scene and plays it for seconds of real time; ended runs
  // once, with true when it played to the end. Installed as the ads stand-in's video presenter.
  static void Present(double seconds, std::function<void(bool earned)> ended);

  void Close();  // the close control: ends early, earning nothing

 protected:
  void OnDestroy() override;

 private:
  Routine Play(double seconds);
  void End(bool earned);

  std::function<void(bool)> onEnded;
  float pausedTimeScale = 1;  // the time scale to give back when the overlay goes
  bool ended = false;
};
