// A background picture stretched over and centred on the camera's whole view, fitted again whenever
// the view's size, place or the screen's shape changes (a level load refits and moves the camera).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Camera;
class SpriteRenderer;

class FillToScreen final : public Component {
 public:
  FillToScreen() = default;
  FillToScreen(const FillToScreen& other) = default;

  Handle<SpriteRenderer> sr;  // the picture to stretch; the one on this object when unset
  Handle<Camera> camera;      // the view to cover; the main camera when unset

  // Scales the picture so it covers the camera's view exactly; without a renderer or picture it
  // does nothing, and a picture of no size stays as it is with one line.
  void ResizeSpriteToScreen();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float fittedSize = 0;  // camera size, screen shape and camera position of the last fit
  float fittedAspect = 0;
  float fittedX = 0;
  float fittedY = 0;
};
