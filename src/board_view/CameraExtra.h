// Keeps a reference aspect ratio in view on screens of other shapes: on a screen narrower than
// the reference the view widens so the reference width still fits; optionally the reference
// width is kept on every screen. Works from the camera's values recorded when it woke.
#pragma once

#include <array>
#include <span>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Camera;

class CameraExtra final : public Component {
 public:
  CameraExtra() { wantsFrameCalls = false; }
  CameraExtra(const CameraExtra& other) = default;

  bool showGizmos = true;               // editor drawing of the view volume; no effect in the game
  bool preserveHorizontalFov = false;   // keep the reference width on every screen, default off
  bool keepMinHorizontalFov = true;     // widen only on screens narrower than the reference, default on
  Vector2 referenceAspect{9, 16};       // reference width : height, default 9 : 16
  Handle<Camera> camera;                // the camera on this object or its nearest parent
  float fieldOfView = 60;               // vertical view angle of a perspective camera, degrees
  float originalFov = 0;                // fieldOfView when the component woke, degrees
  float originalOrthorgraphicSize = 0;  // the camera's size when the component woke, world units
  float orthographicSizeScaler = 1;     // new size / recorded size after the last widening, default 1

  void Apply();
  void PreserveHorizontalFov();
  void KeepMinHorizontalFov();
  // Puts back the recorded size (orthographic) or field of view (perspective).
  void RestoreOriginal();
  float OrthographicSizeScaler() const { return orthographicSizeScaler; }

  // Height and width of the perspective view at world depth z.
  float FrustumHeight(float z) const;
  float FrustumWidth(float z) const;
  // The world points of the screen corners (0, 0), (0, H), (W, H), (W, 0) at depth z.
  std::array<Vector3, 4> CalculateFrustumCorners(float z) const;
  // The same into corners; one shorter than four is left alone with one line (false).
  bool CalculateFrustumCorners(float z, std::span<Vector3> corners) const;

  // Degrees: vertical to horizontal angle at aspect a, and back.
  static float VFov2HFov(float v, float a);
  static float HFov2VFov(float h, float a);

 protected:
  void Awake() override;

 private:
  // Reference width over height; 0 when the reference has no height.
  float ReferenceRatio() const;
  // The camera's aspect, or 0 (one line) when the screen has no width or height.
  float ScreenAspect() const;
};
