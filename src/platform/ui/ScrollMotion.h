// The motion of a scroll container's content: following a drag, coasting with inertia after the
// finger lifts, and the bounds rule (free, springing back, or clamped). Free of scene types.
#pragma once

#include "platform/Vector.h"
#include "platform/gfx/Rect.h"

namespace UI {

enum class MovementType {
  Unrestricted,  // the content goes wherever it is dragged or thrown
  Elastic,       // it may be pulled past the edges and springs back
  Clamped,       // it never leaves the bounds
};

// Content and viewport rectangles in one space (the viewport's local space), content at its
// current position.
struct ScrollGeometry {
  Rect content;                      // the content rectangle where it is now
  Rect view;                         // the viewport rectangle
  Vector2 contentPivot{0.5f, 0.5f};  // the content's pivot: a content smaller than the view stays
                                     // put at this point of the view
};

class ScrollMotion {
 public:
  bool horizontal = true;                             // the content moves along x, default on
  bool vertical = true;                               // the content moves along y, default on
  MovementType movementType = MovementType::Elastic;  // bounds rule, default elastic
  float elasticity = 0.1f;                            // seconds to spring back (elastic), default 0.1
  bool inertia = true;                                // keeps moving after a drag, default on
  float decelerationRate = 0.135f;                    // share of the speed kept after one second, default 0.135

  Vector2 velocity;  // content units per second; set by drags, decays while coasting

  // A drag starts with the pointer at `pointer` (any space that moves with the view, e.g. the
  // viewport's local space) and the content at `contentPosition`.
  void BeginDrag(Vector2 contentPosition, Vector2 pointer);
  // The content position for the pointer now at `pointer`; `geometry` and `currentPosition`
  // describe the content where it is now. Pulling past an edge stretches less and less (elastic)
  // or stops at the edge (clamped).
  Vector2 Drag(Vector2 pointer, const ScrollGeometry& geometry, Vector2 currentPosition) const;
  void EndDrag() { dragging = false; }
  bool Dragging() const { return dragging; }
  // Stops any coasting (a scroll set from code).
  void StopMovement() { velocity = {}; }

  // One frame of dt seconds (real time, so a paused game still scrolls): coasting, springing
  // back or clamping when not dragged; measuring the throw speed while dragged. Answers the new
  // content position.
  Vector2 Step(Vector2 position, const ScrollGeometry& geometry, float dt);

  // How far the content, moved by `delta`, must move back to lie within the bounds along the
  // enabled axes (zero when it does, and always for unrestricted movement).
  Vector2 Offset(const ScrollGeometry& geometry, Vector2 delta) const;
  // How far the content follows a pull of overStretching past an edge of a view of viewSize.
  static float RubberDelta(float overStretching, float viewSize);
  // Scroll position per axis, 0 at the left / bottom end of the range, 1 at the right / top;
  // 0 on an axis where the content is no larger than the view.
  static Vector2 NormalizedPosition(const ScrollGeometry& geometry);

 private:
  bool dragging = false;
  Vector2 pointerStart;      // pointer at the start of the drag
  Vector2 contentStart;      // content position at the start of the drag
  Vector2 previousPosition;  // content position at the previous step, for the throw speed
  bool hasPrevious = false;
};

}  // namespace UI
