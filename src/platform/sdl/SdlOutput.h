// What the back-end asks of either of its renderers beyond IRenderer: follow a new output
// size, and show the last finished frame again without drawing it.
#pragma once

#include <utility>

#include "platform/gfx/Renderer.h"

class SdlOutput : public IRenderer {
 public:
  virtual void RefreshOutputSize() = 0;
  virtual void PresentAgain() = 0;
  // An offscreen frame of a new size; false for an output that follows a window.
  virtual bool SetFrameSize(int width, int height) {
    (void)width;
    (void)height;
    return false;
  }
  // Whether a frame was shown since the last call, and whether showing one waits for the
  // display's refresh (then that wait already paced the frame).
  bool TakePresented() { return std::exchange(presented, false); }
  virtual bool PresentWaitsForVsync() const { return false; }

 protected:
  bool presented = false;  // set by EndFrame
};
