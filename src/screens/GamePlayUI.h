// The overlay over the level in play: the level label, the clock bar, and the pause and skip
// buttons. The labels follow the game through events only.
#pragma once

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"

struct Sprite;
class RectTransform;
namespace UI {
class Image;
class Text;
}  // namespace UI

class GamePlayUI final : public Component {
 public:
  static constexpr float HurrySeconds = 15;   // from here on the clock is red and pulses
  static constexpr float PulseScale = 0.08f;  // how much the clock swells at each beat
  // The bar steps this many times a clock second, one of them with the digits: a few pixels a
  // second at phone sizes, so each step is a pixel or two and the bar still glides, while the
  // loop wakes twice a second for the whole clock instead of at every pixel (every device pixel
  // of a page at three pixels a point).
  static constexpr int BarStepsPerSecond = 2;
  static constexpr float GainSeconds = 0.6f;            // the "+5s" flight from the set to the clock
  static constexpr float PraiseSeconds = 1.0f;          // a praise word's time on screen, as its ribbon's
  static constexpr const char* PraiseName = "Praised";  // the shown copy of the praise word
  // Canvas units from the ribbon picture's lower edge to its word: negative, the picture has a soft
  // shadow margin below the ribbon itself.
  static constexpr float PraiseGap = -14;
  static constexpr Color CalmInk{1, 1, 1, 1};
  static constexpr Color HurryInk{1, 0.86f, 0.82f, 1};

  Handle<UI::Text> level;         // "LEVEL n", n the 1-based level number
  Handle<UI::Image> time;         // the clock bar; its fill amount is the clock / 100
  Handle<UI::Text> seconds;       // the seconds left, on the bar (set in the template)
  Handle<RectTransform> clock;    // the whole clock, which pulses in the last seconds (set in the template)
  Handle<UI::Text> gainTemplate;  // the "+5s" label that flies to the clock; hidden (set in the template)
  Handle<GameObject>
      praiseTemplate;  // the word on its plate under a streak's praise ribbon; hidden (set in the template)
  const Sprite* calmFill = nullptr;   // bar picture with time to spare (set in the template)
  const Sprite* hurryFill = nullptr;  // bar picture in the last seconds (set in the template)

  GamePlayUI() { wantsFrameCalls = false; }
  GamePlayUI(const GamePlayUI& other) = default;

  void OnLoad(const Payload& data);       // LOAD_LEVEL: the level label; data ignored
  void TimeChanged(const Payload& data);  // TIME_CHANGED: boxed float, clock / 100
  void SetCleared(const Payload& data);
  void Praised(const Payload& data);  // PRAISE: the ribbon's word, "Great!", under it for as long as it shows   //
                                      // SQUARE_RUBY_REMOVED: "+5s" rises from the set to the clock

  void Pause();  // bound to the pause button: opens the pause screen
  void Skip();   // bound to the skip button: skips the level through a rewarded video

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Asks for the frame just past the clock's next step. left: seconds on the clock; shown: the
  // seconds the bar shows, a whole number of its steps.
  void WakeForNextStep(float left, float shown);
  int shownSeconds = -1;  // the number on the bar, to redraw only when it changes
};
