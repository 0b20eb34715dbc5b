// Corners of a rectangle transform's local rectangle, filled into one shared scratch array
// (bottom-left, top-left, top-right, bottom-right, as GetWorldCorners orders them).
#include "screens/RectransformExtensions.h"

#include "platform/engine/RectTransform.h"

namespace RectransformExtensions {
namespace {

std::array<Vector3, 4> corners;  // the scratch array every corner query refills (main thread only)

void Fill(const RectTransform& rectTransform) {
  const Rect r = rectTransform.rect();
  corners[0] = {r.x, r.y, 0};
  corners[1] = {r.x, r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.y, 0};
}

}  // namespace

Vector3 BottomLeftCorner(const RectTransform& rectTransform) {
  Fill(rectTransform);
  return corners[0];
}

Vector3 TopLeftCorner(const RectTransform& rectTransform) {
  Fill(rectTransform);
  return corners[1];
}

Vector3 TopRightCorner(const RectTransform& rectTransform) {
  Fill(rectTransform);
  return corners[2];
}

Vector3 BottomRightCorner(const RectTransform& rectTransform) {
  Fill(rectTransform);
  return corners[3];
}

}  // namespace RectransformExtensions
