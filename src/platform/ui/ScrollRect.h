// A scroll container: dragging inside its viewport moves the content rectangle; after the lift
// the content coasts (inertia) and is kept to its bounds by the movement type. onValueChanged
// reports every change of the scroll position with the normalised position.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ScrollMotion.h"
#include "platform/ui/UiEvent.h"

namespace UI {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other) = default;

  Handle<RectTransform> content;   // the moving rectangle (the list), usually a child of the viewport
  Handle<RectTransform> viewport;  // the visible window; the ScrollRect's own rectangle when unset
  bool horizontal = true;          // drags move the content along x, default on
  bool vertical = true;            // drags move the content along y, default on
  MovementType movementType = MovementType::Elastic;  // bounds rule, default elastic
  float elasticity = 0.1f;                            // seconds to spring back to the bounds, default 0.1
  bool inertia = true;                                // coasts after a throw, default on
  float decelerationRate = 0.135f;                    // share of the throw speed kept after one second, default 0.135
  UiEvent<Vector2> onValueChanged;                    // the normalised position after each change

  Vector2 velocity() const { return motion.velocity; }
  void SetVelocity(Vector2 value) { motion.velocity = value; }
  void StopMovement() { motion.StopMovement(); }
  // 0 at the left / bottom end of the range, 1 at the right / top.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  RectTransform* ViewRect() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Coasting, springing back and the change notification: after the frame's tweens, so a list
  // moved from code in Update is reported the same frame.
  void LateUpdate() override;

 private:
  void SyncMotion();
  ScrollGeometry Geometry() const;
  bool PointerInView(Vector2 screen, Vector2& local) const;
  void SetContentPosition(Vector2 position);

  ScrollMotion motion;
  bool hasLast = false;
  Vector2 lastPosition;  // content position at the last notification
  Rect lastContent;      // content bounds at the last notification
  int dragPointer = 0;   // the pointer that drags, while dragging
};

}  // namespace UI
