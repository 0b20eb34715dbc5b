// Clips the drawing of everything under it to its own rectangle, and stops pointers outside
// that rectangle from reaching it: the viewport of a scroll container.
#pragma once

#include "platform/engine/Component.h"

namespace UI {

class RectMask2D : public Component {
 public:
  RectMask2D() { wantsFrameCalls = false; }
  RectMask2D(const RectMask2D& other) = default;
};

}  // namespace UI
