// The grid of one board layer: LengthX by LengthY cells, owned in one list with the first index
// major, and the centred positions that the cover rule and the board layout compare.
#pragma once

#include <optional>
#include <vector>

#include "model/Square.h"
#include "platform/Vector.h"

class IArray {
 public:
  Coordinates coordinates;   // size: x = LengthX (columns), y = LengthY
  std::vector<Square> data;  // exactly LengthX * LengthY cells; (cx, cy) is element cx * LengthY + cy

  IArray() = default;
  // A grid of x by y empty cells, the i-th with index i.
  IArray(int32_t x, int32_t y);

  int32_t LengthX() const { return coordinates.x; }
  int32_t LengthY() const { return coordinates.y; }
  int32_t Length() const { return static_cast<int32_t>(data.size()); }
  int32_t Index(int32_t cx, int32_t cy) const { return cx * coordinates.y + cy; }

  // Item (cx, cy): no cell (null) when cx * LengthY + cy is past the end. There is no separate
  // check of cy, so a cy of LengthY or more reaches into the next column. A negative position
  // is an error: one log line, null.
  Square* At(int32_t cx, int32_t cy);
  const Square* At(int32_t cx, int32_t cy) const;
  // Item (index): null with one error line outside 0 .. Length-1.
  Square* At(int32_t index);
  const Square* At(int32_t index) const;
  // Replaces the cell at (cx, cy); a position outside the grid is an error (one line, no change).
  void Set(int32_t cx, int32_t cy, const Square& square);

  // (index / LengthY, index mod LengthY).
  Coordinates GetCoordinates(int32_t index) const;
  // The position of that very cell object in this grid; none when it belongs elsewhere.
  std::optional<Coordinates> GetCoordinates(const Square& square) const;

  Vector3 Center() const { return {coordinates.x * 0.5f, coordinates.y * 0.5f, 0}; }
  // (cx - LengthX/2, cy - LengthY/2, 0). A cell of another grid is an error: one line, (0, 0, 0).
  Vector3 LocalPosition(const Square& square) const;

  int32_t GetSquareCount(Square::Type type) const;

  // A deep copy; the copies' cover flags are false.
  IArray Clone() const;
  // Same value and type at every position of this grid; a smaller other grid is an error (false).
  bool Equal(const IArray& array) const;

  // Whether the cell object lives in this grid, and its position in data.
  bool Owns(const Square& square) const { return OffsetOf(square) >= 0; }
  int32_t OffsetOf(const Square& square) const;

  // Makes this an x by y grid of empty cells (index i at position i), reusing the storage.
  void Reshape(int32_t x, int32_t y);
};
