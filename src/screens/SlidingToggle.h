// A two-state switch: a knob against the left edge (off) or the right edge (on) of a pill whose
// picture follows the state. It publishes nothing; its owner reads Value.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RectTransform;
struct Sprite;
namespace UI {
class Image;
}

class SlidingToggle final : public Component {
 public:
  Handle<RectTransform> handle;           // the knob
  Handle<UI::Image> background;           // the pill behind the knob
  const Sprite* backgroundOn = nullptr;   // pill picture while on (the atlas outlives scenes)
  const Sprite* backgroundOff = nullptr;  // pill picture while off
  bool m_value = false;                   // the state, default off

  SlidingToggle() { wantsFrameCalls = false; }
  SlidingToggle(const SlidingToggle& other) = default;

  bool Value() const { return m_value; }
  // A new value is stored and the knob moves; an equal value changes nothing.
  void SetValue(bool value);
  // Bound to the switch's button: flips the state.
  void OnClick() { SetValue(!m_value); }
  // Places knob and picture for the current state (the template calls it once).
  void Apply();
};
