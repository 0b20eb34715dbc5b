// Button: press state for the tint, click to the listeners.
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"

namespace UI {

void Button::SetInteractable(bool value) {
  if (value == canInteract) return;
  canInteract = value;
  if (!canInteract) held = false;
  ApplyState();
}

void Button::SetTargetGraphic(Graphic* value) {
  if (Graphic* old = target.Get(); old != nullptr && old != value) old->SetStateTint(Color::white);
  target = value;
  ApplyState();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !canInteract) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!canInteract) return;
  held = true;
  inside = true;
  ApplyState();
}

void Button::OnPointerUp(PointerEventData&) {
  held = false;
  ApplyState();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnPointerEnter(PointerEventData&) {
  inside = true;
  ApplyState();
}

void Button::OnPointerExit(PointerEventData&) {
  inside = false;
  ApplyState();
}

void Button::OnEnable() {
  if (!target) target = GetComponent<Graphic>();
  ApplyState();
}

void Button::OnDisable() {
  held = false;
  inside = false;
  if (Graphic* g = target.Get()) g->SetStateTint(Color::white);
}

void Button::ApplyState() {
  Graphic* g = target.Get();
  if (g == nullptr) return;
  if (!canInteract) {
    g->SetStateTint(colors.disabledColor);
  } else if (IsPressed()) {
    g->SetStateTint(colors.pressedColor);
  } else {
    g->SetStateTint(colors.normalColor);
  }
}

}  // namespace UI
