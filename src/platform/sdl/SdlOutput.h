// What the back-end asks of either of its renderers beyond IRenderer: follow a new output
// size, and show the last finished frame again without drawing it.
#pragma once

#include "platform/gfx/Renderer.h"

class SdlOutput : public IRenderer {
 public:
  virtual void RefreshOutputSize() = 0;
  virtual void PresentAgain() = 0;
};
