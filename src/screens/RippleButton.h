// A button that grows while it is held and snaps back when let go; a click plays the button
// sound and raises onClick, once only when invokeOnce is set (until re-enabled or reset).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiEvent.h"

class RippleButton final : public Component,
                           public UI::IPointerDownHandler,
                           public UI::IPointerUpHandler,
                           public UI::IPointerClickHandler {
 public:
  static constexpr float ZoomOutTime = 0.1f;  // seconds to grow to activeScale
  static constexpr float ZoomInTime = 0.1f;   // seconds to shrink back (the release snaps at once)

  bool invokeOnce = false;     // fires only once until re-enabled or ResetInvokeState, default off
  float activeScale = 1.2f;    // scale factor while held, default 1.2
  bool interactable = true;    // reacts to presses and clicks, default on
  bool playSoundClick = true;  // plays the button sound on a click, default on
  UI::UiEvent<> onClick;       // raised on each accepted click
  bool invoked = false;        // has fired since the last reset
  Vector3 baseScale{1, 1, 1};  // the rest scale, taken when the button starts

  RippleButton() = default;
  RippleButton(const RippleButton& other) = default;

  void ResetInvokeState() { invoked = false; }
  // A click from code, as a tap would make (tests, autoplay).
  void Click();

  void OnPointerDown(UI::PointerEventData& eventData) override;
  void OnPointerUp(UI::PointerEventData& eventData) override;
  void OnPointerClick(UI::PointerEventData& eventData) override;

 protected:
  void OnEnable() override { ResetInvokeState(); }
  void Start() override;

 private:
  Routine Grow();

  Coroutine growing;  // the grow routine while the button is held
};
