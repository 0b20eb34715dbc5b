// Slots through which the UI layer (which links the engine, so the engine cannot call it)
// joins the frame: its pointer pass, its overlay draw, its layout on resize, and the answer to
// "is this pointer over a UI element". A new Engine clears them in its constructor.
#pragma once

#include <functional>

class IRenderer;

struct EngineHooks {
  static inline std::function<void()> pointerPhase;               // input phase, right after the touches are built
  static inline std::function<void(IRenderer&)> overlayDraw;      // draw phase, after every sprite renderer
  static inline std::function<void()> screenResized;              // after SetScreenSize changed the size
  static inline std::function<bool(int fingerId)> pointerOverUI;  // finger (mouse 0) over a UI element

  static void Reset() {
    pointerPhase = nullptr;
    overlayDraw = nullptr;
    screenResized = nullptr;
    pointerOverUI = nullptr;
  }
};
