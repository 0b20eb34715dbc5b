// One tile on the board: its body and face pictures, drawn by a rank computed from its layer and
// cell, tinted while covered, grown while pressed, and handed to the tray when it is tapped.
#pragma once

#include <cstdint>
#include <vector>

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
  static constexpr float DepthShade = 0.14f;      // each further layer above a covered tile darkens it this much
  static constexpr float DeepestShade = 0.55f;    // the darkest a covered tile gets, share of disableColor
  static constexpr float ShuffleSeconds = 0.35f;  // a face's flight to its new tile
  static constexpr float RefuseSeconds = 0.25f;   // the shake of a tapped covered tile
  static constexpr float RefuseStrength = 0.07f;  // world units

  Square* square = nullptr;                 // the tile shown; a cell of the level's layer grid, not owned
  Handle<SpriteRenderer> emptySquare;       // the tile body (set in the template)
  Handle<SpriteRenderer> avatar;            // the face picture (set in the template)
  Handle<SpriteRenderer> shadow;            // the soft shadow cast on the layer below (set in the template)
  Color disableColor{0.5f, 0.5f, 0.5f, 1};  // tint of a covered tile (set in the template)
  int order = 0;                            // draw rank: layer x 100 + column - row
  int layerCount = 1;                       // layers of the tile's board, for its depth shade (set by the builder)

  // Whether a tap may take the tile (Square::MayTake); false without a tile.
  bool Actived() const { return square != nullptr && square->MayTake(); }
  // The board of the level in play, or null.
  const ::GameData* GameData() const;

  // Stores the tile and its rank, then shades and draws it.
  void Initialize(Square* square_, int order_);
  // Face picture for the tile's face id; body rank order x 10, face rank order x 10 + 1.
  void UpdateRenderer();
  // Opaque white while uncovered; while covered, disableColor, darker the more layers lie above.
  void CheckActive();
  // Press feedback: an uncovered tile grows to 1.2 and rises above the board.
  void MouseDown();
  // Release feedback, pressed or not: back to scale 1 and its own ranks.
  void MouseUp();
  // A tap: an uncovered tile goes to the tray; a covered one shakes a little with a soft sound.
  void OnClick();
  // Hands the tile to the tray view, then plays the touch sound (taps and the hint).
  void AddStack();
  void Reset() {}

  // After a shuffle: every shown view takes its new face and shading, and each face flies in from
  // another tile's place, so the player sees the faces move.
  static void ShuffleFaces(const std::vector<SquareView*>& shown);

  // The layer the tile lies in (from its rank).
  int Layer() const { return (order + 50) / 100; }

 private:
  void SetRanks(int body);
};
