// The 2D point query: which collider lies under a world point. With several, the one nearest the
// camera wins: the smallest world z (the camera looks along +z), then the highest sorting order
// of a sprite renderer on the collider's object or its children, then the latest enabled.
#pragma once

#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Collider2D.h"

class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // what was hit, or null
  Vector2 point;                   // where
  Transform* transform = nullptr;  // the collider's transform, or null
  explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
  static Collider2D* OverlapPoint(Vector2 point);
  // Every collider under the point, nearest the camera first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
  // A ray of zero length (direction 0) is a point query; other rays are not supported here and
  // also answer the point query at their origin.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction);
};
