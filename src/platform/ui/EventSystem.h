// The UI's pointer pass: every frame each touch (the mouse is touch 0 on a desktop) is raycast
// against the canvases, and pointer down, up, click and drag go to the topmost element under it.
// Answers whether a finger or the mouse is over a UI element, so board input can ignore it.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEventData.h"

namespace UI {

class EventSystem : public Component {
 public:
  EventSystem() { wantsFrameCalls = false; }
  EventSystem(const EventSystem& other) : Component(other), pixelDragThreshold(other.pixelDragThreshold) {}

  // The event system in use: the most recently enabled one still enabled, or null.
  static EventSystem* current();

  int pixelDragThreshold = 10;  // pixels a pointer moves before a press becomes a drag, default 10

  // True when the pointer with that id lies over a raycast-target UI element this frame: a
  // touch's finger id (also in the frame it ended), or -1 for the mouse pointer.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Every UI element under the point, topmost first.
  void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const;
  // The topmost element under the point, or an invalid result.
  RaycastResult RaycastTop(Vector2 screen) const;

  // One frame of pointer handling; the engine's input phase calls it through UiSystem.
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPointers();
  void ReleaseAll();
  void Press(PointerEventData& p);
  void Release(PointerEventData& p, bool allowClick);
  void Move(PointerEventData& p);
  void Enter(PointerEventData& p, GameObject* target);

  std::map<int, PointerEventData> pointers;  // by finger id; -1 is the mouse pointer's hover
  std::map<int, bool> over;                  // by pointer id: over a UI element in this frame's raycast
  bool processing = false;                   // inside Process (handlers may disable this system)
  bool releasePending = false;               // disabled during Process: let go of pointers after it
  // Where the mouse pointer was last raycast and the engine's draw count then: a pointer that
  // has not moved over a UI that has not changed (nothing drew since) is over the same element,
  // so a still mouse costs no walk of the UI each frame.
  bool mouseCast = false;
  Vector2 mouseCastAt;
  int mouseCastDraws = -1;
};

}  // namespace UI
