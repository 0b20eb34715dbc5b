// What the event system tells UI components about one pointer (a finger, or the mouse), the
// result of a UI raycast, and the handler interfaces components implement to hear pointers.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace UI {

// One UI element under a screen point.
struct RaycastResult {
  Handle<GameObject> gameObject;  // the object of the graphic hit; null when nothing was hit
  Vector2 screenPosition;         // the point tested, screen pixels
  int sortingOrder = 0;           // the effective sorting order of the graphic's canvas
  int canvasRank = 0;             // the canvas's place in draw order (higher is on top)
  int depth = 0;                  // the graphic's place in its canvas's draw order (higher is on top)

  bool isValid() const { return static_cast<bool>(gameObject); }
  // True when this lies above other on screen.
  bool IsAbove(const RaycastResult& other) const {
    if (canvasRank != other.canvasRank) return canvasRank > other.canvasRank;
    return depth > other.depth;
  }
};

class PointerEventData {
 public:
  int pointerId = 0;                    // the finger id of the touch; -1 for the mouse pointer itself
  Vector2 position;                     // screen pixels, origin bottom-left
  Vector2 delta;                        // movement since the previous frame, pixels
  Vector2 pressPosition;                // where the pointer went down
  RaycastResult pointerCurrentRaycast;  // the topmost UI element under the pointer this frame
  RaycastResult pointerPressRaycast;    // the topmost UI element when it went down
  Handle<GameObject> pointerEnter;      // the element the pointer is over (its hover chain's leaf)
  Handle<GameObject> pointerPress;      // the element that took the press (down or click handler)
  Handle<GameObject> rawPointerPress;   // the element hit at the press, handler or not
  Handle<GameObject> pointerDrag;       // the element that will take or takes the drag
  bool eligibleForClick = false;        // a release over pointerPress clicks it
  bool dragging = false;                // a drag has begun
  bool useDragThreshold = true;         // a drag begins only past the event system's threshold
  bool ended = false;                   // the touch ended this frame; the record goes next frame
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Sending a pointer event to the components of an object, or of the first object up the tree
// that has a component for it.
struct ExecuteEvents {
  // The object itself or its nearest ancestor with an active, enabled handler of type H; or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go != nullptr ? go->transform : nullptr; t != nullptr; t = t->parent()) {
      if (HasHandler<H>(t->gameObject)) return t->gameObject;
    }
    return nullptr;
  }
  // Calls fn on every active, enabled H of go; answers whether there was one. Handlers may
  // destroy objects or add components meanwhile.
  template <class H>
  static bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (go == nullptr) return false;
    std::vector<Handle<Component>> targets;
    for (const auto& c : go->Components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) targets.emplace_back(c.get());
    }
    for (const Handle<Component>& target : targets) {
      Component* c = target.Get();
      if (c != nullptr && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(data);
    }
    return !targets.empty();
  }
  // Execute on GetEventHandler<H>(go); answers the object that handled it, or null.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    GameObject* handler = GetEventHandler<H>(go);
    if (handler != nullptr) Execute<H>(handler, data, fn);
    return handler;
  }

 private:
  template <class H>
  static bool HasHandler(const GameObject* go) {
    for (const auto& c : go->Components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<const H*>(c.get()) != nullptr) return true;
    }
    return false;
  }
};

}  // namespace UI
