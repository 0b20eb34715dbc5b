// Pointer queries for components that want to know whether a touch or the mouse is free of the
// interface: one touch just down or up over nothing, the mouse held or released over nothing.
#pragma once

#include "platform/engine/Input.h"

struct InputUtils {
  // At least one touch, the first in phase, its finger over no UI element and no UI raycast hit.
  static bool PointerOverNothing(TouchPhase phase);
  // Exactly one touch, just begun, over nothing.
  static bool PointerDown();
  // Exactly one touch, just ended, over nothing.
  static bool PointerUp();
  // The mouse button held, the mouse pointer over no UI element and no UI raycast hit.
  static bool PointerHoldOverNothing();
  // The mouse button released this frame, over nothing as above.
  static bool PointerUpOverNothing();
  // The touch's finger is over no UI element (event-system test only).
  static bool PointerOverNothing(const Touch& touch);
  // The touch is in phase and its finger over no UI element (event-system test only).
  static bool PointerOverNothing(const Touch& touch, TouchPhase phase);
  // A UI raycast at the primary pointer hits something.
  static bool IsPointerOverUIObject();
};
