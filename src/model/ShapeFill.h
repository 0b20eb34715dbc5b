// The shape loops and the cover spans, shared by the full board and the generator's compact
// trial boards so that both draw the random source in exactly the same order.
#pragma once

#include <cstdint>

#include "model/RandomLevel.h"
#include "platform/Random.h"

namespace shape_fill {

// The filled test for one cell: two draws, true with chance 34.5 %.
inline bool DrawFilled(RandomState& source) {
  const int u = source.Range(0, 100);
  const int t = source.Range(40, 90);
  return u > t;
}

// Fills g (already empty) with one shape, drawing from source. The loop order of the draws is
// column by column, each column in increasing row, and every generated board depends on it.
// Grid needs LengthX(), LengthY(),
//   PutBits(cx, lo, hi, bits): rows lo .. hi-1 of column cx are filled where bit (cy - lo) is set
//     (at most 32 rows per call), and
//   CopyRows(cx, sx, lo, hi, flip): rows lo .. hi-1 of column cx take the faces of column sx, row
//     cy from row (flip ? LengthY-1-cy : cy), one row after another in increasing cy.
// Copies draw nothing, so a grid may do them a whole column at a time where that is the same.
template <class Grid>
void Fill(Grid& g, RandomState& source, RandomLevel::Shape shape) {
  using Shape = RandomLevel::Shape;
  const int32_t x = g.LengthX();
  const int32_t y = g.LengthY();
  const int32_t h = x / 2;
  const int32_t k = y / 2;
  // One filled test per row of column cx, rows lo .. hi-1.
  const auto draw = [&](int32_t cx, int32_t lo, int32_t hi) {
    for (int32_t start = lo; start < hi; start += 32) {
      const int32_t end = hi - start > 32 ? start + 32 : hi;
      uint32_t bits = 0;
      for (int32_t cy = start; cy < end; ++cy) bits |= uint32_t{DrawFilled(source)} << (cy - start);
      g.PutBits(cx, start, end, bits);
    }
  };
  switch (shape) {
    case Shape::S22:
      for (int32_t cx = 0; cx < h; ++cx) draw(cx, 0, y);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, 0, y, false);
      break;
    case Shape::S2020:
      for (int32_t cx = 0; cx < h; ++cx) draw(cx, 0, k);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, k, y, true);
      break;
    case Shape::S2222:
      for (int32_t cx = 0; cx < h; ++cx) draw(cx, 0, k);
      for (int32_t cx = 0; cx < h; ++cx) g.CopyRows(cx, cx, k, y, true);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, k, y, true);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, 0, k, false);
      break;
    case Shape::S1010:
      for (int32_t cx = 0; cx < h; ++cx) draw(cx, k, y);
      for (int32_t cx = x - 1; cx >= h; --cx) g.CopyRows(cx, x - 1 - cx, 0, k + 1 < y ? k + 1 : y, true);
      break;
    case Shape::S1212:
      for (int32_t cx = 0; cx < h; ++cx) draw(cx, 0, y);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, k, y, true);
      for (int32_t cx = x - 1; cx >= h; --cx) g.CopyRows(cx, x - 1 - cx, 0, k, true);
      break;
  }
}

// Every shape draws only in the low columns, so a grid narrower than 2 can never be filled.
inline bool CanFill(int32_t x, int32_t y) { return x >= 2 && y >= 1; }

// Cells [lo, hi] of a grid of length `to` whose centred position lies within half a cell of cell
// c of a grid of length `from`; empty when lo > hi.
struct Span {
  int32_t lo;
  int32_t hi;
};

inline int32_t FloorDiv2(int32_t n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

// Centred positions are multiples of 0.5, so the test runs on doubled integers:
// |(2q - to) - (2c - from)| <= 1.
inline Span NearCells(int32_t c, int32_t from, int32_t to) {
  const int32_t d = 2 * c - from + to;  // 2q must lie in [d - 1, d + 1]
  Span span{FloorDiv2(d), FloorDiv2(d + 1)};
  if (span.lo < 0) span.lo = 0;
  if (span.hi > to - 1) span.hi = to - 1;
  return span;
}

}  // namespace shape_fill
