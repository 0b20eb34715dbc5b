// Holds a scene object at a fixed place and size on screen whatever the camera shows: the tray
// keeps its spot above the booster row and its width on screen when the camera zooms to a board.
// Kept clear of a UI rectangle (the booster row), it rises above it on screens where the row
// stands higher than its viewport point.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RectTransform;

class ScreenAnchor final : public Component {
 public:
  ScreenAnchor() = default;
  ScreenAnchor(const ScreenAnchor&) = default;

  Vector2 viewport{0.5f, 0.2f};   // where the anchor point sits, as a fraction of the camera's view
  Vector3 offset;                 // the object's origin relative to the anchor point, in its own units
  float referenceSize = 8.65f;    // camera orthographic size at which the object has scale 1
  float referenceWidth = 9.73f;   // view width (world units) at which the object has scale 1
  Handle<RectTransform> clearOf;  // optional: a rectangle of an overlay canvas the object stays above
  float halfHeight = 0.6f;        // the object's extent above and below its origin, own units
  float clearance = 0.25f;        // the least gap between the object and clearOf, own units

  // The uniform scale for a camera of that size and aspect: it follows the view's height, and
  // shrinks further when the view is narrower than the reference.
  static float ScaleFor(float orthographicSize, float aspect, float referenceSize, float referenceWidth);

  // Places the object for the main camera now (it also follows every frame).
  void Apply();
  // The screen pixel height of the object's top edge (origin plus halfHeight), as Apply places it.
  float ScreenTop() const;
  // Screen pixels per unit of the object as Apply scales it: the same whatever the camera's size.
  float PixelsPerUnit() const;

 protected:
  void LateUpdate() override { Apply(); }
  void Start() override { Apply(); }

 private:
  // The anchor point's height as a share of the screen: viewport.y, or higher to clear clearOf.
  float ViewportY(float scale, float unitPixels) const;
};
