// One tile on the board: its body and face pictures, drawn by a rank computed from its layer and
// cell, tinted while covered, grown while pressed, and handed to the tray when it is tapped.
#pragma once

#include <cstdint>

#include "model/Square.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/gfx/Color.h"

class GameData;

class SquareView final : public Component {
 public:
  SquareView() { wantsFrameCalls = false; }
  SquareView(const SquareView&) = default;

  static constexpr int PressedOrder = 5000;  // body rank of a pressed tile; its face draws at 5001
  static constexpr float PressedScale = 1.2f;
  static constexpr float PressSeconds = 0.15f;

  Square* square = nullptr;                 // the tile shown; a cell of the level's layer grid, not owned
  Handle<SpriteRenderer> emptySquare;       // the tile body (set in the template)
  Handle<SpriteRenderer> avatar;            // the face picture (set in the template)
  Color disableColor{0.5f, 0.5f, 0.5f, 1};  // tint of a covered tile (set in the template)
  int order = 0;                            // draw rank: layer x 100 + column - row

  // Whether nothing covers the tile (the cell's cached cover flag); false without a tile.
  bool Actived() const { return square != nullptr && square->Actived; }
  // The board of the level in play, or null.
  const ::GameData* GameData() const;

  // Stores the tile and its rank, then shades and draws it.
  void Initialize(Square* square_, int order_);
  // Face picture for the tile's face id; body rank order x 10, face rank order x 10 + 1.
  void UpdateRenderer();
  // Opaque white while uncovered, disableColor while covered, on both pictures.
  void CheckActive();
  // Press feedback: an uncovered tile grows to 1.2 and rises above the board.
  void MouseDown();
  // Release feedback, pressed or not: back to scale 1 and its own ranks.
  void MouseUp();
  // A tap: an uncovered tile goes to the tray.
  void OnClick();
  // Hands the tile to the tray view, then plays the touch sound (taps and the hint).
  void AddStack();
  void Reset() {}

 private:
  void SetRanks(int body);
};
