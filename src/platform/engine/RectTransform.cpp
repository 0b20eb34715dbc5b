// Rectangle placement: the anchors, pivot, anchored position and size delta of a UI element
// turned into its local position and size inside the parent's rectangle.
#include "platform/engine/RectTransform.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

RectTransform::RectTransform() { isRect = true; }

Vector2 RectTransform::ParentSize() const {
  const Transform* p = parent();
  const RectTransform* pr = p != nullptr ? p->AsRect() : nullptr;
  return pr != nullptr ? pr->Size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const {
  const Transform* p = parent();
  const RectTransform* pr = p != nullptr ? p->AsRect() : nullptr;
  if (pr == nullptr) return {};
  const Rect parentRect = pr->rect();
  const Vector2 point = LerpV(anchorMin, anchorMax, pivot);
  return {parentRect.x + parentRect.width * point.x, parentRect.y + parentRect.height * point.y};
}

Vector2 RectTransform::Size() const {
  const Vector2 span = Mul(ParentSize(), anchorMax - anchorMin);
  return span + sizeDelta;
}

Rect RectTransform::rect() const {
  const Vector2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Relayout() {
  const Vector2 at = AnchorReference() + anchoredPosition;
  localPosition = {at.x, at.y, localPosition.z};
  MarkDirty();
  const Vector2 size = Size();
  if (size == laidOutSize && pivot == laidOutPivot) return;
  laidOutSize = size;
  laidOutPivot = pivot;
  for (Transform* child : Children()) {
    if (RectTransform* r = child->AsRect()) r->Relayout();
  }
}

void RectTransform::SyncAnchoredFromLocal() {
  const Vector2 reference = AnchorReference();
  anchoredPosition = Vector2{localPosition.x, localPosition.y} - reference;
}

void RectTransform::AfterChange() { Relayout(); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin = min;
  anchorMax = max;
  AfterChange();
}
void RectTransform::SetPivot(Vector2 value) {
  pivot = value;
  AfterChange();
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  anchoredPosition = value;
  AfterChange();
}
void RectTransform::SetSizeDelta(Vector2 value) {
  sizeDelta = value;
  AfterChange();
}

Vector2 RectTransform::OffsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vector2 RectTransform::OffsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1, 1} - pivot); }

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 shift = value - OffsetMin();
  sizeDelta = sizeDelta - shift;
  anchoredPosition = anchoredPosition + Mul(shift, Vector2{1, 1} - pivot);
  AfterChange();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 shift = value - OffsetMax();
  sizeDelta = sizeDelta + shift;
  anchoredPosition = anchoredPosition + Mul(shift, pivot);
  AfterChange();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Affine& m = LocalToWorld();
  return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.yMax(), 0}),
          m.MultiplyPoint({r.xMax(), r.y, 0})};
}
