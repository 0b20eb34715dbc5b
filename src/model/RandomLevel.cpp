// Layer shapes. The draw order here decides every generated board, so it must not change:
// the drawn region column by column, each column in increasing row, then the copies.
#include "model/RandomLevel.h"

#include "model/BoardData.h"
#include "platform/Debug.h"
#include "platform/Random.h"

namespace {

void Draw(IArray& g, int32_t cx, int32_t cy) {
  Square& cell = g.data[static_cast<size_t>(cx * g.LengthY() + cy)];
  if (RandomLevel::GetRandomNumber(0) != 0) {
    cell.value = 1;
    cell.type = Square::Type::Ruby;
  }
}

// Copies the face from the source cell; a tile is present exactly when the copied face is.
void Copy(IArray& g, int32_t cx, int32_t cy, int32_t sx, int32_t sy) {
  const int32_t ly = g.LengthY();
  const int32_t value = g.data[static_cast<size_t>(sx * ly + sy)].value;
  Square& cell = g.data[static_cast<size_t>(cx * ly + cy)];
  cell.value = value;
  cell.type = value != 0 ? Square::Type::Ruby : Square::Type::None;
}

bool CanFill(int32_t x, int32_t y) { return x >= 2 && y >= 1; }

bool AnyFilled(const IArray& g) {
  for (const auto& cell : g.data)
    if (cell.value != 0) return true;
  return false;
}

}  // namespace

BoardData::BoardData(int32_t sizeX, int32_t sizeY) : board(RandomLevel::Create(sizeX, sizeY, 9999)) {}

int32_t RandomLevel::GetRandomNumber(int32_t) {
  const int u = Random::Range(0, 100);
  const int t = Random::Range(40, 90);
  return u > t ? 1 : 0;
}

bool RandomLevel::Fill(IArray& g, Shape shape) {
  const int32_t x = g.LengthX();
  const int32_t y = g.LengthY();
  const int32_t h = x / 2;
  const int32_t k = y / 2;
  switch (shape) {
    case Shape::S22:
      for (int32_t cx = 0; cx < h; ++cx)
        for (int32_t cy = 0; cy < y; ++cy) Draw(g, cx, cy);
      for (int32_t cx = h; cx < x; ++cx)
        for (int32_t cy = 0; cy < y; ++cy) Copy(g, cx, cy, x - 1 - cx, cy);
      break;
    case Shape::S2020:
      for (int32_t cx = 0; cx < h; ++cx)
        for (int32_t cy = 0; cy < k; ++cy) Draw(g, cx, cy);
      for (int32_t cx = h; cx < x; ++cx)
        for (int32_t cy = k; cy < y; ++cy) Copy(g, cx, cy, x - 1 - cx, y - 1 - cy);
      break;
    case Shape::S2222:
      for (int32_t cx = 0; cx < h; ++cx)
        for (int32_t cy = 0; cy < k; ++cy) Draw(g, cx, cy);
      for (int32_t cx = 0; cx < h; ++cx)
        for (int32_t cy = k; cy < y; ++cy) Copy(g, cx, cy, cx, y - 1 - cy);
      for (int32_t cx = h; cx < x; ++cx)
        for (int32_t cy = k; cy < y; ++cy) Copy(g, cx, cy, x - 1 - cx, y - 1 - cy);
      for (int32_t cx = h; cx < x; ++cx)
        for (int32_t cy = 0; cy < k; ++cy) Copy(g, cx, cy, x - 1 - cx, cy);
      break;
    case Shape::S1010:
      for (int32_t cx = 0; cx < h; ++cx)
        for (int32_t cy = k; cy < y; ++cy) Draw(g, cx, cy);
      for (int32_t cx = x - 1; cx >= h; --cx)
        for (int32_t cy = 0; cy <= k && cy < y; ++cy) Copy(g, cx, cy, x - 1 - cx, y - 1 - cy);
      break;
    case Shape::S1212:
      for (int32_t cx = 0; cx < h; ++cx)
        for (int32_t cy = 0; cy < y; ++cy) Draw(g, cx, cy);
      for (int32_t cx = h; cx < x; ++cx)
        for (int32_t cy = k; cy < y; ++cy) Copy(g, cx, cy, x - 1 - cx, y - 1 - cy);
      for (int32_t cx = x - 1; cx >= h; --cx)
        for (int32_t cy = 0; cy < k; ++cy) Copy(g, cx, cy, x - 1 - cx, y - 1 - cy);
      break;
  }
  return AnyFilled(g);
}

void RandomLevel::CreateInto(IArray& grid, int32_t x, int32_t y) {
  // A shape with no filled cell starts over with a new shape choice and new draws. Every shape
  // draws only in the low columns, so a grid narrower than 2 can never be filled: answer it
  // empty instead of trying for ever.
  if (!CanFill(x, y)) {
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
  if (CanFill(x, y) && Fill(grid, shape)) return grid;
  return Create(x, y, 0);
}

IArray RandomLevel::Symmetry22(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S22); }
IArray RandomLevel::Symmetry2020(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S2020); }
IArray RandomLevel::Symmetry2222(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S2222); }
IArray RandomLevel::Symmetry1010(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S1010); }
IArray RandomLevel::Symmetry1212(int32_t x, int32_t y, int32_t) { return Build(x, y, Shape::S1212); }
