// One layer of a board: a wrapper that owns its grid.
#pragma once

#include "model/IArray.h"

class BoardData {
 public:
  IArray board;  // the layer's cells

  BoardData() = default;
  // A layer with a new random symmetric shape of that size.
  BoardData(int32_t sizeX, int32_t sizeY);
  // Wraps an existing grid.
  explicit BoardData(IArray board_) : board(std::move(board_)) {}

  BoardData Clone() const { return BoardData(board.Clone()); }
};
