// Fits the main camera's orthographic size to the screen at start and to the board on every
// level load, and shakes the camera on request.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"

class CameraController final : public Component {
 public:
  CameraController() = default;
  CameraController(const CameraController&) = default;

  Vector3 firstPosition;  // the camera's world position when the component woke: the shake's rest

  // The size for a board of maxX columns by maxY rows on a screen of height / width ratio r.
  static float FitSize(float maxX, float maxY, float r);
  // The start-up size for ratio r: 9.3 from 1.9 on, else 8.
  static float StartSize(float r);

  // Fits the size to the board of the level in play.
  void ReSize();
  // Sets the start-up size for the screen.
  void ChangedSize();
  // One shake of up to offset world units, ten frames long, ending back at firstPosition.
  void Shaking(float offset);
  // The LOAD_LEVEL listener.
  void LoadLevel();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  // A desktop window can be resized mid-level: the fit follows the new shape.
  void LateUpdate() override;

 private:
  int fittedWidth = 0;  // screen size of the last fit, pixels
  int fittedHeight = 0;
  float ScreenRatio() const;
  Routine ResizeNextFrame();
  Routine Shake(float offset);
};
