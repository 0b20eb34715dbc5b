// Clips the drawing of everything under it to its own rectangle, and stops pointers outside
// that rectangle from reaching it: the viewport of a scroll container.
#pragma once

#include "platform/engine/Component.h"

namespace UI {

class RectMask2D : public Component {
 public:
  using KindOf = RectMask2D;
  static constexpr uint32_t KindBit = component_kind::RectMask2D;

  RectMask2D() {
    wantsFrameCalls = false;
    SetKind(KindBit);
  }
  RectMask2D(const RectMask2D& other) = default;
};

}  // namespace UI
