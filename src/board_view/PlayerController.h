// The touch handler: turns fingers into press, release and tap calls on the tile views, several
// fingers at once, each with its own pressed tile; touches over the interface never reach the
// board, and nothing happens unless the installed callback says the board takes touches.
#pragma once

#include <array>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Camera;
class Collider2D;
class SquareView;
struct Vector2;

class PlayerController final : public Component {
 public:
  PlayerController() = default;
  PlayerController(const PlayerController&) = default;

  static constexpr int SlotCount = 100;  // touches with a higher index are not followed

  Handle<Camera> camera;                                        // the main camera, taken at start
  std::array<Handle<SquareView>, SlotCount> currentSquareView;  // slot t: the view pressed by touch index t
  // Whether touches may reach the board this frame (the level flow installs "a level is in
  // play"); unset, the board takes no touch.
  std::function<bool()> boardTakesTouches;

  // True when the touch with that index is clear of the interface: its finger is over no UI
  // element and the interface raycast at the primary pointer finds nothing.
  bool ClearOfUI(int index) const;
  // A raycast of every UI raycaster at the primary pointer position hits something.
  static bool IsPointerOverUIObject();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // The collider under a screen point (the one nearest the camera), or null.
  Collider2D* Pick(Vector2 screen) const;
  void Release(int t);
};
