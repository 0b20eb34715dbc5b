// Fits the main camera's orthographic size to the screen at start and to the board on every
// level load, and shakes the camera on request. Where the scene names the part of the screen the
// board may use (between the top bar and the tray), the tiles as drawn fill it as far as they can,
// no larger than the scene's largest tile, centred there; elsewhere a fixed formula on the
// board's size decides.
#pragma once

#include <functional>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/gfx/Rect.h"

class GameData;

class CameraController final : public Component {
 public:
  CameraController() = default;
  CameraController(const CameraController&) = default;

  // What one tile's pictures cover around its cell's centre, world units with y up.
  struct TileReach {
    Rect body{-0.5f, -0.5f, 1, 1};        // the body: face, edge and its own shadow
    Rect castShadow{-0.5f, -0.5f, 1, 1};  // the shadow cast on the layer below, drawn from the second layer up
  };

  Vector3 firstPosition;  // the camera's world position when the component woke: the shake's rest
  // The screen pixels the board may fill; unset (or empty), the formula and the board centred.
  std::function<Rect()> playArea;
  // The most screen pixels one board cell may take inside playArea; unset (or 0), no limit.
  std::function<float()> largestTile;
  TileReach tileReach;  // what a tile draws, for framing the board (set in the scene from the tile template)

  static constexpr float BoardMargin = 0.2f;  // cells kept free around the drawn board inside playArea

  // The size for a board of maxX columns by maxY rows on a screen of height / width ratio r.
  static float FitSize(float maxX, float maxY, float r);
  // The start-up size for ratio r: 9.3 from 1.9 on, else 8.
  static float StartSize(float r);
  // The world rectangle the tiles on board cover as drawn, every layer; empty without a tile.
  static Rect DrawnBounds(const GameData& board, const TileReach& reach);
  // The size with which bounds (world units, margin more each side) fill as much of area (screen
  // pixels) as they can at no more than maxUnitPixels pixels per world unit (0: no limit), and the
  // shift of the camera from the world origin that puts the middle of bounds at the area's middle.
  // Size 0 when there is nothing to fit (an empty area, bounds or screen).
  struct Placement {
    float size = 0;
    Vector2 shift;
  };
  static Placement FitBounds(const Rect& bounds, float margin, const Rect& area, Vector2 screen, float maxUnitPixels);

  // Fits the size to the board framed at the last level load (or to the board in play when none is).
  void ReSize();
  // Frames the board of the level in play as it was set up, for every fit until the next load.
  void FrameBoard();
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
  bool framed = false;   // boardSize and drawnBounds hold a board
  Vector2 boardSize;     // BoardSizeMax of the framed board, for the formula
  Rect drawnBounds;      // the framed board's tiles as drawn, world units
  Vector3 restPosition;  // the camera's position when the component woke, before any centring
  float ScreenRatio() const;
  Routine ResizeNextFrame();
  Routine Shake(float offset);
};
