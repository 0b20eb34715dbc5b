// Random symmetric layer shapes for generated levels. Each shape draws the filled test for one
// region of the grid and mirrors or rotates it into the rest.
#pragma once

#include "model/IArray.h"

class RandomLevel {
 public:
  // A new x by y grid with a random shape (one of the five below). level has no effect.
  static IArray Create(int32_t x, int32_t y, int32_t level);

  // The five shapes; each starts again from Create when its result has no filled cell.
  static IArray Symmetry22(int32_t x, int32_t y, int32_t level);    // mirrored across the middle column
  static IArray Symmetry2020(int32_t x, int32_t y, int32_t level);  // two opposite quadrants, half-turn symmetric
  static IArray Symmetry2222(int32_t x, int32_t y, int32_t level);  // mirrored across both middle lines
  static IArray Symmetry1010(int32_t x, int32_t y, int32_t level);  // the other two quadrants, half-turn symmetric
  static IArray Symmetry1212(int32_t x, int32_t y, int32_t level);  // the whole grid, half-turn symmetric

  // The filled test for one cell: 1 with chance 34.5 %, else 0. level has no effect.
  static int32_t GetRandomNumber(int32_t level);

  // Create into an existing grid, reusing its storage: the generator's inner loop.
  static void CreateInto(IArray& grid, int32_t x, int32_t y);

  enum class Shape { S22 = 0, S2020 = 1, S2222 = 2, S1010 = 3, S1212 = 4 };

 private:
  // Fills grid (already empty, x by y) with one shape; answers whether any cell is filled.
  static bool Fill(IArray& grid, Shape shape);
  static IArray Build(int32_t x, int32_t y, Shape shape);
};
