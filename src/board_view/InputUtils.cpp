// Pointer queries over the event system's answers.
#include "board_view/InputUtils.h"

#include "board_view/PlayerController.h"
#include "platform/ui/EventSystem.h"

namespace {
bool FingerOverUI(int fingerId) {
  const UI::EventSystem* events = UI::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject(fingerId);
}
}  // namespace

bool InputUtils::IsPointerOverUIObject() { return PlayerController::IsPointerOverUIObject(); }

bool InputUtils::PointerOverNothing(const Touch& touch) { return !FingerOverUI(touch.fingerId); }

bool InputUtils::PointerOverNothing(const Touch& touch, TouchPhase phase) {
  return touch.phase == phase && PointerOverNothing(touch);
}

bool InputUtils::PointerOverNothing(TouchPhase phase) {
  if (Input::touchCount() < 1) return false;
  return PointerOverNothing(Input::GetTouch(0), phase) && !IsPointerOverUIObject();
}

bool InputUtils::PointerDown() { return Input::touchCount() == 1 && PointerOverNothing(TouchPhase::Began); }

bool InputUtils::PointerUp() { return Input::touchCount() == 1 && PointerOverNothing(TouchPhase::Ended); }

bool InputUtils::PointerHoldOverNothing() {
  return Input::GetMouseButton(0) && !FingerOverUI(-1) && !IsPointerOverUIObject();
}

bool InputUtils::PointerUpOverNothing() {
  return Input::GetMouseButtonUp(0) && !FingerOverUI(-1) && !IsPointerOverUIObject();
}
