// A stacked screen whose panel pops in when it opens and slides off the top while its dimming
// background fades when it closes: the message popup, the how-to-play screen, the pause screen.
#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "screen_stack/MonoFrame.h"

namespace UI {
class Graphic;
}

class SlideOutFrame : public MonoFrame {
 public:
  Handle<Transform> main;  // the panel that slides; set by the template
  Handle<UI::Graphic> bg;  // the dimming picture behind the panel; set by the template
  float timeMove = 0.35f;  // seconds of the closing slide and fade, default 0.35
  float timeShow = 0.22f;  // seconds of the opening pop-in; 0 shows the panel at once

  static constexpr float SlideToY = 3000;  // local y the panel slides to, far above any screen

  // The base show, with the panel growing from 85 % and the background fading in.
  void Show(const Payload& data) override;

 protected:
  // Tweens main's local y to SlideToY and bg's alpha to 0 over timeMove, then the base close
  // (Dismiss). On the stack this is a close the stack applies at its point of the frame, after
  // which the screen takes no taps; asked for again, it closes once.
  void SlideOut();

 private:
  void StartSlide();
};
