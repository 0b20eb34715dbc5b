// The overlay over the level in play: the level label, the clock bar, and the pause and skip
// buttons. The labels follow the game through events only.
#pragma once

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace UI {
class Image;
class Text;
}  // namespace UI

class GamePlayUI final : public Component {
 public:
  Handle<UI::Text> level;  // "LEVEL n", n the 1-based level number
  Handle<UI::Image> time;  // the clock bar; its fill amount is the clock / 100

  GamePlayUI() { wantsFrameCalls = false; }
  GamePlayUI(const GamePlayUI& other) = default;

  void OnLoad(const Payload& data);       // LOAD_LEVEL: the level label; data ignored
  void TimeChanged(const Payload& data);  // TIME_CHANGED: boxed float, clock / 100

  void Pause();  // bound to the pause button: opens the pause screen
  void Skip();   // bound to the skip button: skips the level through a rewarded video

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
