// A pressable UI element: a tap that goes down and up on it raises onClick. While held its
// target graphic shows the pressed tint; when not interactable it shows the disabled tint and
// ignores taps (it still hides them from the board).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiEvent.h"

namespace UI {

// The tints a button lays over its target graphic in each state.
struct ColorBlock {
  Color normalColor = Color::white;                // at rest, default white (no change)
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};      // held down, default a light grey
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // not interactable, default grey and half faded
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  Button() { wantsFrameCalls = false; }
  Button(const Button& other) = default;

  UiEvent<> onClick;  // raised on each click; scenes bind screen operations here

  bool interactable() const { return canInteract; }
  void SetInteractable(bool value);
  // The graphic that shows the state tints; the button's own graphic when unset.
  Graphic* targetGraphic() const { return target.Get(); }
  void SetTargetGraphic(Graphic* value);
  ColorBlock colors;  // state tints, see ColorBlock

  // True while a pointer holds it down over it.
  bool IsPressed() const { return held && inside && canInteract; }
  // Clicks it from code, as a tap would (nothing when not interactable or not active).
  void Press();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyState();

  bool canInteract = true;  // default interactable
  Handle<Graphic> target;   // default the graphic on the button's own object
  bool held = false;        // a pointer went down on it and has not come up
  bool inside = false;      // the holding pointer is over it
};

}  // namespace UI
