// The rectangle placement rule; RectTransform and the canvas draw pass share it.
#include "platform/ui/RectLayout.h"

namespace UI {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vector2 RectLayout::Size(Vector2 parentSize) const { return Mul(parentSize, anchorMax - anchorMin) + sizeDelta; }

Vector2 RectLayout::PivotPoint(const Rect& parent) const {
  const Vector2 origin{parent.x, parent.y};
  const Vector2 lower = origin + Mul(parent.size(), anchorMin);
  const Vector2 span = Mul(parent.size(), anchorMax - anchorMin);
  // The anchored position is measured from the point of the anchor span that matches the pivot,
  // so a stretched element keeps its place when its pivot moves with it.
  return lower + Mul(span, pivot) + anchoredPosition;
}

Rect RectLayout::Place(const Rect& parent) const {
  const Vector2 size = Size(parent.size());
  const Vector2 at = PivotPoint(parent) - Mul(size, pivot);
  return {at.x, at.y, size.x, size.y};
}

Vector2 RectLayout::OffsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectLayout::OffsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1, 1} - pivot); }

void RectLayout::SetOffsetMin(Vector2 value) {
  const Vector2 keep = OffsetMax();
  sizeDelta = keep - value;
  anchoredPosition = value + Mul(sizeDelta, pivot);
}

void RectLayout::SetOffsetMax(Vector2 value) {
  const Vector2 keep = OffsetMin();
  sizeDelta = value - keep;
  anchoredPosition = keep + Mul(sizeDelta, pivot);
}

RectLayout RectLayout::Stretch() {
  RectLayout layout;
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  layout.sizeDelta = {0, 0};
  return layout;
}

}  // namespace UI
