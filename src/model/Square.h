// One cell of a board layer: a face id, whether a tile is present, its serial number, and the
// cached cover flag. Also the integer pair used for grid sizes and cell positions.
#pragma once

#include <cstdint>
#include <memory>

struct Square {
  enum class Type : int32_t {
    None = 0,  // no tile
    Ruby = 1,  // a tile is present
  };

  bool Actived = false;    // nothing above covers this cell; written only by GameData::UpdateActiveSquare, not stored
  int32_t index = 0;       // serial number in its grid at creation; never used to locate the cell
  int32_t value = 0;       // face id; 0 = no face (empty, or the tile left the board); 1 = filled, not yet dealt
  Type type = Type::None;  // whether a tile is present

  Square() = default;
  Square(int32_t index_, int32_t value_) : index(index_), value(value_) {}
  Square(int32_t index_, int32_t value_, Type type_) : index(index_), value(value_), type(type_) {}

  // Overwrites the three stored fields; Actived is left alone.
  void Set(int32_t index_, int32_t value_, Type type_) {
    index = index_;
    value = value_;
    type = type_;
  }

  // Empties the cell and keeps its serial number.
  void Reset() {
    value = 0;
    type = Type::None;
  }

  // A copy of the stored fields; the copy's cover flag is false.
  Square Clone() const { return Square(index, value, type); }

  bool IsRuby() const { return type == Type::Ruby; }

  // Whether a tap may take this cell's tile: a tile with a face that nothing above covers. The
  // one statement of the rule; views, the screens' link and both players ask it. Reads the cached
  // flag, so it holds from the last GameData::UpdateActiveSquare.
  bool MayTake() const { return Actived && type == Type::Ruby && value != 0; }
};

// A tray tile. Tray tiles are shared with the views that show them, so a view can find its
// tile in the tray by identity.
using SquareRef = std::shared_ptr<Square>;

struct Coordinates {
  int32_t x = 0;  // first index (a grid's LengthX, or a cell's column)
  int32_t y = 0;  // second index (a grid's LengthY, or a cell's row)

  Coordinates() = default;
  Coordinates(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  bool operator==(const Coordinates&) const = default;
};
