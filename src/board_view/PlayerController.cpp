// Touch handling, once per frame after the frame's other work, touch by touch in index order.
#include "board_view/PlayerController.h"

#include <vector>

#include "board_view/SquareView.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/ui/EventSystem.h"

bool PlayerController::IsPointerOverUIObject() {
  const UI::EventSystem* events = UI::EventSystem::current();
  if (events == nullptr) return false;
  // The primary pointer: the first touch while there is one, else the mouse.
  Vector2 point;
  if (Input::touchCount() > 0) {
    point = Input::GetTouch(0).position;
  } else {
    const Vector3 mouse = Input::mousePosition();
    point = {mouse.x, mouse.y};
  }
  std::vector<UI::RaycastResult> hits;
  events->RaycastAll(point, hits);
  return !hits.empty();
}

bool PlayerController::ClearOfUI(int index) const {
  const UI::EventSystem* events = UI::EventSystem::current();
  const Touch touch = Input::GetTouch(index);
  if (events != nullptr && events->IsPointerOverGameObject(touch.fingerId)) return false;
  return !IsPointerOverUIObject();
}

void PlayerController::Start() { camera = Camera::main(); }

Collider2D* PlayerController::Pick(Vector2 screen) const {
  Camera* eye = camera.Get() != nullptr ? camera.Get() : Camera::main();
  if (eye == nullptr) return nullptr;
  const Vector3 world = eye->ScreenToWorldPoint({screen.x, screen.y, 0});
  return Physics2D::Raycast({world.x, world.y}, {0, 0}).collider;
}

void PlayerController::Release(int t) {
  if (SquareView* pressed = currentSquareView[t].Get()) pressed->MouseUp();
  currentSquareView[t] = nullptr;
}

void PlayerController::LateUpdate() {
  if (!boardTakesTouches || !boardTakesTouches()) return;
  const int count = Input::touchCount();
  for (int t = 0; t < count && t < SlotCount; ++t) {
    const Touch touch = Input::GetTouch(t);
    switch (touch.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        if (!ClearOfUI(t)) break;
        const Collider2D* hit = Pick(touch.position);
        if (hit == nullptr) {
          Release(t);
          break;
        }
        // A collider that is not a tile, or the tile already pressed, changes nothing.
        SquareView* picked = hit->GetComponent<SquareView>();
        if (picked != nullptr && picked != currentSquareView[t].Get()) {
          picked->MouseDown();
          if (SquareView* previous = currentSquareView[t].Get()) previous->MouseUp();
          currentSquareView[t] = picked;
        }
        break;
      }
      case TouchPhase::Ended:
        if (ClearOfUI(t)) {
          const Collider2D* hit = Pick(touch.position);
          if (SquareView* picked = hit != nullptr ? hit->GetComponent<SquareView>() : nullptr) picked->OnClick();
        }
        // A finger lifted over the interface still lets go of the tile it pressed.
        Release(t);
        break;
      case TouchPhase::Canceled:
        // The platform took the touch away (focus lost): the press must not stay shown.
        Release(t);
        break;
      case TouchPhase::Began:
        break;
    }
  }
}
