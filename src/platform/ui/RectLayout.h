// The placement rule of UI rectangles: anchors, pivot, anchored position and size delta (or the
// two offsets) turned into a rectangle inside the parent's rectangle. Free of scene types.
#pragma once

#include "platform/Vector.h"
#include "platform/gfx/Rect.h"

namespace UI {

// How one UI rectangle sits in its parent. The anchors are two points of the parent rectangle
// (normalised, (0, 0) its bottom-left); the element's corners are measured from them. When both
// anchors coincide the element has a fixed size (sizeDelta); when they differ on an axis, it
// stretches with the parent along that axis and sizeDelta is what it adds to the anchors' span.
struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};  // lower-left anchor, normalised in the parent, default centre
  Vector2 anchorMax{0.5f, 0.5f};  // upper-right anchor, normalised in the parent, default centre
  Vector2 pivot{0.5f, 0.5f};      // the element's own reference point, normalised in itself, default centre
  Vector2 anchoredPosition;       // pivot relative to the anchors' reference point, parent units, default 0
  Vector2 sizeDelta{100, 100};    // size minus the anchors' span, parent units, default 100 x 100

  // The element's rectangle in the parent's space, given the parent's rectangle in that space.
  Rect Place(const Rect& parent) const;
  // Where the pivot lands in the parent's space.
  Vector2 PivotPoint(const Rect& parent) const;
  // The element's size for a parent of that size (independent of the parent's position).
  Vector2 Size(Vector2 parentSize) const;

  // The element's lower-left corner minus the lower-left anchor point, and upper-right corner
  // minus the upper-right anchor point. Neither depends on the parent.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  // Move one corner and keep the other where it is.
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // Stretch to fill the parent exactly (anchors at its corners, zero offsets).
  static RectLayout Stretch();
};

}  // namespace UI
