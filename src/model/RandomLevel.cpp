// Layer shapes. The draw order here decides every generated board, so it must not change: the
// shape choice, then the drawn region in blocks of four columns (shape_fill::Draw), then the
// copies, which draw nothing.
#include "model/RandomLevel.h"

#include "core/Debug.h"
#include "core/Random.h"
#include "model/BoardData.h"
#include "model/ShapeFill.h"

namespace {

// The full grid as the shape loops see it.
struct GridWriter {
  IArray& g;
  int32_t LengthX() const { return g.LengthX(); }
  int32_t LengthY() const { return g.LengthY(); }
  void PutBlock(int32_t cx, int32_t lo, int32_t rows, uint64_t block) {
    for (int32_t c = 0; c < shape_fill::LanesPerWord && cx + c < g.LengthX(); ++c) {
      for (int32_t r = 0; r < rows; ++r) {
        if (((block >> (shape_fill::LaneBits * c + r)) & 1u) == 0) continue;
        Square& cell = g.data[static_cast<size_t>((cx + c) * g.LengthY() + lo + r)];
        cell.value = 1;
        cell.type = Square::Type::Ruby;
      }
    }
  }
  // A tile is present exactly when the copied face is.
  void CopyRows(int32_t cx, int32_t sx, int32_t lo, int32_t hi, bool flip) {
    const int32_t ly = g.LengthY();
    for (int32_t cy = lo; cy < hi; ++cy) {
      const int32_t sy = flip ? ly - 1 - cy : cy;
      const int32_t value = g.data[static_cast<size_t>(sx * ly + sy)].value;
      Square& cell = g.data[static_cast<size_t>(cx * ly + cy)];
      cell.value = value;
      cell.type = value != 0 ? Square::Type::Ruby : Square::Type::None;
    }
  }
};

}  // namespace

BoardData::BoardData(int32_t sizeX, int32_t sizeY) : board(RandomLevel::Create(sizeX, sizeY, 9999)) {}

int32_t RandomLevel::GetRandomNumber(int32_t) {
  RandomState source = Random::GetState();
  const uint64_t filled = shape_fill::DrawBlock(source, 1, 1, 1);
  Random::SetState(source);
  return filled != 0 ? 1 : 0;
}

bool RandomLevel::Fill(IArray& g, Shape shape) {
  GridWriter writer{g};
  RandomState source = Random::GetState();
  const int32_t drawn = shape_fill::Fill(writer, source, shape);
  Random::SetState(source);
  return drawn != 0;
}

void RandomLevel::CreateInto(IArray& grid, int32_t x, int32_t y) {
  // A shape with no filled cell starts over with a new shape choice and new draws. Every shape
  // draws only in the low columns, so a grid narrower than 2 can never be filled: answer it
  // empty instead of trying for ever.
  if (!shape_fill::CanFill(x, y)) {
    Debug::LogError(Debug::Format("[RandomLevel] A {0}x{1} grid cannot hold a shape", {Debug::Str(x), Debug::Str(y)}));
    grid.Reshape(x, y);
    return;
  }
  for (;;) {
    const auto shape = static_cast<Shape>(Random::Range(0, 5));
    grid.Reshape(x, y);
    if (Fill(grid, shape)) return;
  }
}

IArray RandomLevel::Create(int32_t x, int32_t y, int32_t) {
  IArray grid;
  CreateInto(grid, x, y);
  return grid;
}

IArray RandomLevel::Build(int32_t x, int32_t y, Shape shape) {
  IArray grid(x, y);
  if (shape_fill::CanFill(x, y) && Fill(grid, shape)) return grid;
  return Create(x, y, 0);
}

IArray RandomLevel::Symmetry22(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S22); }
IArray RandomLevel::Symmetry2020(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S2020); }
IArray RandomLevel::Symmetry2222(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S2222); }
IArray RandomLevel::Symmetry1010(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S1010); }
IArray RandomLevel::Symmetry1212(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S1212); }
