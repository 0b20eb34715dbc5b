// The four corners of a rectangle transform in its own local coordinates, the way the table view
// measures where its viewport's edges fall.
#pragma once

#include <array>

#include "platform/Vector.h"

class RectTransform;

namespace RectransformExtensions {

// Each answers a corner of rect() (relative to the pivot, z 0). The four share one scratch array
// of corners, refilled on every call: copy the answer before asking for another corner.
Vector3 BottomLeftCorner(const RectTransform& rectTransform);
Vector3 TopLeftCorner(const RectTransform& rectTransform);
Vector3 TopRightCorner(const RectTransform& rectTransform);
Vector3 BottomRightCorner(const RectTransform& rectTransform);

}  // namespace RectransformExtensions
