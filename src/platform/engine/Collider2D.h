// 2D colliders for the point query: a box of the scene object's transform. Only what the touch
// handler needs (is this world point inside?) exists; there is no physics simulation.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"

class Collider2D : public Component {
 public:
  Collider2D() { wantsFrameCalls = false; }
  Collider2D(const Collider2D&) = default;

  // True when the world point lies inside (the test is made in local space, so rotation and
  // scale count).
  virtual bool OverlapPoint(Vector2 worldPoint) const = 0;

  Vector2 offset;  // centre relative to the transform, local units, default 0

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;

  Vector2 size{1, 1};  // local width and height, default 1 x 1

  bool OverlapPoint(Vector2 worldPoint) const override;
};
