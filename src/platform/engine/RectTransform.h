// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle, a pivot,
// an anchored position and a size delta (or the two offsets). Local position follows from these.
#pragma once

#include <array>

#include "platform/engine/Transform.h"
#include "platform/gfx/Rect.h"

class RectTransform : public Transform {
 public:
  RectTransform();
  RectTransform(const RectTransform& other) = default;

  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  Vector2 Pivot() const { return pivot; }
  Vector2 AnchoredPosition() const { return anchoredPosition; }
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);

  // Lower-left and upper-right corners relative to the anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  Vector2 Size() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;

  // A tween of the anchored position (killed with the transform).
  Tween DOAnchorPos(Vector2 to, float duration, bool snapping = false);

  // Recomputes the local position from the anchors (after the parent's rectangle changed),
  // then re-places the children whose parent rectangle this is.
  void Relayout();

 protected:
  void OnParentChanged() override { Relayout(); }

 private:
  friend class Transform;
  friend class SceneGraph;
  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;  // the anchor point the anchored position is measured from, in parent space
  void SyncAnchoredFromLocal();     // after someone set the local position directly
  void AfterChange();               // own size or pivot may have changed: re-place self and children

  Vector2 anchorMin{0.5f, 0.5f};  // normalised in the parent rectangle, default centre
  Vector2 anchorMax{0.5f, 0.5f};  // normalised in the parent rectangle, default centre
  Vector2 pivot{0.5f, 0.5f};      // normalised in own rectangle, default centre
  Vector2 anchoredPosition;       // pivot position relative to the anchor reference, default 0
  Vector2 sizeDelta{100, 100};    // size minus the anchors' span, default 100 x 100
  Vector2 laidOutSize{-1, -1};    // size when the children were last placed
  Vector2 laidOutPivot{-1, -1};   // pivot when the children were last placed
};
