// Fits the main camera's orthographic size to the screen at start and to the board on every
// level load, and shakes the camera on request. Where the scene names the part of the screen the
// board may use (between the top bar and the tray), the board is kept inside it: the camera
// zooms out when the fitted size would let the board reach under them, and centres it there.
#pragma once

#include <functional>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/gfx/Rect.h"

class CameraController final : public Component {
 public:
  CameraController() = default;
  CameraController(const CameraController&) = default;

  Vector3 firstPosition;  // the camera's world position when the component woke: the shake's rest
  // The screen pixels the board may fill; unset (or empty), the whole screen and the board centred.
  std::function<Rect()> playArea;

  static constexpr float BoardMargin = 0.6f;  // world units kept free around the board inside playArea

  // The size for a board of maxX columns by maxY rows on a screen of height / width ratio r.
  static float FitSize(float maxX, float maxY, float r);
  // The start-up size for ratio r: 9.3 from 1.9 on, else 8.
  static float StartSize(float r);
  // The size at least as large as fitted with which a board of maxX x maxY units (plus the margin
  // each side) fits inside area on a screen screenHeight pixels tall, and the shift of the camera
  // that puts the board's centre at the area's centre (world units).
  struct Placement {
    float size = 0;
    Vector2 shift;
  };
  static Placement FitInside(float fitted, float maxX, float maxY, const Rect& area, Vector2 screen);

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
  Vector3 restPosition;  // the camera's position when the component woke, before any centring
  float ScreenRatio() const;
  Routine ResizeNextFrame();
  Routine Shake(float offset);
};
