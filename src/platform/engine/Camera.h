// The orthographic camera that maps the world onto the screen, and its screen, viewport and world
// conversions. The main camera is the first enabled one tagged "MainCamera" (else the first one).
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"

class Camera final : public Component {
 public:
  Camera() { wantsFrameCalls = false; }
  Camera(const Camera&) = default;

  static Camera* main();

  float orthographicSize = 5;                    // half the view height in world units, default 5
  bool orthographic = true;                      // only orthographic projection exists here
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // what the screen is cleared to, default dark blue
  int depth = 0;                                 // cameras draw in depth order; the game has one

  // Width over height of the screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Screen points are pixels (origin bottom-left), viewport points 0..1; z is the distance from
  // the camera along its view (world z minus camera z).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
