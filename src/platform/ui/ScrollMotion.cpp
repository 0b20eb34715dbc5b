// Scroll physics: rubber-band pulls, a critically damped spring back to the edges, and
// exponential decay of the throw speed.
#include "platform/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Extent(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Moves towards target like a critically damped spring that takes about smoothTime seconds;
// velocity carries over between calls. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

void ScrollMotion::BeginDrag(Vector2 contentPosition, Vector2 pointer) {
  dragging = true;
  pointerStart = pointer;
  contentStart = contentPosition;
  velocity = {};
}

Vector2 ScrollMotion::Drag(Vector2 pointer, const ScrollGeometry& geometry, Vector2 currentPosition) const {
  Vector2 position = contentStart + (pointer - pointerStart);
  if (!horizontal) position.x = currentPosition.x;
  if (!vertical) position.y = currentPosition.y;
  const Vector2 offset = Offset(geometry, position - currentPosition);
  if (movementType == MovementType::Clamped) return position + offset;
  if (movementType == MovementType::Elastic) {
    // Put the content on the edge, then let it out again by the damped share of the pull.
    for (int axis = 0; axis < 2; ++axis) {
      const float over = At(offset, axis);
      if (over != 0) At(position, axis) += over - RubberDelta(over, Extent(geometry.view, axis));
    }
  }
  return position;
}

Vector2 ScrollMotion::Step(Vector2 position, const ScrollGeometry& geometry, float dt) {
  if (dt <= 0) return position;
  const bool enabled[2] = {horizontal, vertical};
  if (!dragging) {
    const Vector2 offset = Offset(geometry, {});
    const Vector2 start = position;
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity, axis);
      if (!enabled[axis]) {
        speed = 0;
        continue;
      }
      const float over = At(offset, axis);
      if (movementType == MovementType::Elastic && over != 0) {
        const float target = At(position, axis) + over;
        At(position, axis) = SmoothDamp(At(position, axis), target, speed, elasticity, dt);
        // The spring only nears its end; land once the rest is far below a pixel.
        if (std::abs(speed) < 1 && std::abs(target - At(position, axis)) < 0.05f) At(position, axis) = target;
        if (std::abs(speed) < 1) speed = 0;
      } else if (inertia) {
        speed *= std::pow(decelerationRate, dt);
        // Below one unit a second the motion is invisible: stop, so a settled list stops redrawing.
        if (std::abs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vector2 back = Offset(geometry, position - start);
      for (int axis = 0; axis < 2; ++axis) {
        if (At(back, axis) != 0) At(velocity, axis) = 0;
      }
      position = position + back;
    }
  } else if (inertia && hasPrevious) {
    // The throw speed follows the drag speed smoothed over a few frames, so one jittery frame
    // before the lift does not decide the throw.
    const Vector2 now = (position - previousPosition) * (1.0f / dt);
    const float blend = std::min(dt * 10.0f, 1.0f);
    velocity = velocity + (now - velocity) * blend;
  }
  previousPosition = position;
  hasPrevious = true;
  return position;
}

Vector2 ScrollMotion::Offset(const ScrollGeometry& geometry, Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    float contentMin = Min(geometry.content, axis) + At(delta, axis);
    float contentMax = contentMin + Extent(geometry.content, axis);
    const float viewMin = Min(geometry.view, axis);
    const float viewMax = viewMin + Extent(geometry.view, axis);
    // A content smaller than the view is bounded as if it had the view's size around its pivot.
    const float missing = Extent(geometry.view, axis) - Extent(geometry.content, axis);
    if (missing > 0) {
      const float pivot = At(geometry.contentPivot, axis);
      contentMin -= missing * pivot;
      contentMax += missing * (1 - pivot);
    }
    if (contentMin > viewMin) {
      At(offset, axis) = viewMin - contentMin;
    } else if (contentMax < viewMax) {
      At(offset, axis) = viewMax - contentMax;
    }
  }
  return offset;
}

float ScrollMotion::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float pulled = (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
  return overStretching < 0 ? -pulled : pulled;
}

Vector2 ScrollMotion::NormalizedPosition(const ScrollGeometry& geometry) {
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    const float range = Extent(geometry.content, axis) - Extent(geometry.view, axis);
    if (range <= 0) continue;
    At(result, axis) = (Min(geometry.view, axis) - Min(geometry.content, axis)) / range;
  }
  return result;
}

}  // namespace UI
