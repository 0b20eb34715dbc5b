// The shape loops and the cover spans, shared by the full board and the generator's compact
// trial boards so that both draw the random source in exactly the same order.
#pragma once

#include <cstdint>

#include "core/Random.h"
#include "model/RandomLevel.h"

namespace shape_fill {

// The filled test for one cell: Range(0, 100) > Range(40, 90), true with chance 34.5 %, drawn
// the plain way. The rare case below needs it.
[[gnu::noinline]] inline bool DrawFilledPlain(RandomState& source) {
  const int u = source.Range(0, 100);
  const int t = source.Range(40, 90);
  return u > t;
}

// The same test with both draws worked out side by side from one 64-bit word: the spare half and
// the next word's low half when the source holds a spare, else the next word's two halves — just
// what Next() would hand out. Range needs a second draw only when a product's low word falls below
// its range length (about once in 40 million cells), and then the cell is drawn the plain way, out
// of line, so the loop keeps the state in registers.
inline bool DrawFilled(RandomState& source) {
  const uint64_t next = source.counter + RandomState::Step;
  const uint64_t word = RandomState::Mix(next);
  const uint32_t low = static_cast<uint32_t>(word);
  const uint32_t high = static_cast<uint32_t>(word >> 32);
  const uint32_t u = source.hasSpare ? source.spare : low;
  const uint32_t t = source.hasSpare ? low : high;
  const uint64_t mu = static_cast<uint64_t>(u) * 100u;
  const uint64_t mt = static_cast<uint64_t>(t) * 50u;
  if ((static_cast<uint32_t>(mu) < 100u) | (static_cast<uint32_t>(mt) < 50u)) [[unlikely]]
    return DrawFilledPlain(source);
  source.counter = next;
  source.spare = high;  // as Next() leaves it: still to hand out when there was a spare, else spent
  return static_cast<int32_t>(mu >> 32) > 40 + static_cast<int32_t>(mt >> 32);
}

// Draws the cells of one shape into g (already empty): only its drawn region, no copies. The loop
// order of the draws is column by column, each column in increasing row, and every generated
// board depends on it.
// Grid needs LengthX(), LengthY() and
//   PutBits(cx, lo, hi, bits): rows lo .. hi-1 of column cx are filled where bit (cy - lo) is set
//     (at most 32 rows per call).
template <class Grid>
void Draw(Grid& g, RandomState& state, RandomLevel::Shape shape) {
  // Drawn from a copy that is handed back at the end, so the counter stays in a register
  // instead of going through memory on every draw.
  RandomState source = state;
  using Shape = RandomLevel::Shape;
  const int32_t x = g.LengthX();
  const int32_t y = g.LengthY();
  const int32_t h = x / 2;
  const int32_t k = y / 2;
  // One filled test per row of columns 0 .. columns-1, rows lo .. hi-1, column after column. When
  // all of them fit one 64-bit word they are drawn in one flat loop: a single loop exit to
  // predict instead of one per column, and the same draws in the same order.
  const auto draw = [&](int32_t columns, int32_t lo, int32_t hi) {
    const int32_t rows = hi - lo;
    if (rows <= 0) return;
    if (rows <= 32 && columns * rows <= 64) {
      uint64_t bits = 0;
      for (int32_t i = 0; i < columns * rows; ++i) bits |= uint64_t{DrawFilled(source)} << i;
      const uint32_t mask = rows == 32 ? ~0u : (1u << rows) - 1u;
      for (int32_t cx = 0; cx < columns; ++cx) g.PutBits(cx, lo, hi, static_cast<uint32_t>(bits >> (cx * rows)) & mask);
      return;
    }
    for (int32_t cx = 0; cx < columns; ++cx) {
      for (int32_t start = lo; start < hi; start += 32) {
        const int32_t end = hi - start > 32 ? start + 32 : hi;
        uint32_t part = 0;
        for (int32_t cy = start; cy < end; ++cy) part |= uint32_t{DrawFilled(source)} << (cy - start);
        g.PutBits(cx, start, end, part);
      }
    }
  };
  switch (shape) {
    case Shape::S22:
    case Shape::S1212:
      draw(h, 0, y);
      break;
    case Shape::S2020:
    case Shape::S2222:
      draw(h, 0, k);
      break;
    case Shape::S1010:
      draw(h, k, y);
      break;
  }
  state = source;
}

// Completes a drawn shape with its mirrored and turned copies; draws nothing.
// Grid needs CopyRows(cx, sx, lo, hi, flip): rows lo .. hi-1 of column cx take the faces of column
// sx, row cy from row (flip ? LengthY-1-cy : cy), one row after another in increasing cy.
// A grid may do them a whole column at a time where that is the same.
template <class Grid>
void Copy(Grid& g, RandomLevel::Shape shape) {
  using Shape = RandomLevel::Shape;
  const int32_t x = g.LengthX();
  const int32_t y = g.LengthY();
  const int32_t h = x / 2;
  const int32_t k = y / 2;
  switch (shape) {
    case Shape::S22:
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, 0, y, false);
      break;
    case Shape::S2020:
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, k, y, true);
      break;
    case Shape::S2222:
      for (int32_t cx = 0; cx < h; ++cx) g.CopyRows(cx, cx, k, y, true);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, k, y, true);
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, 0, k, false);
      break;
    case Shape::S1010:
      for (int32_t cx = x - 1; cx >= h; --cx) g.CopyRows(cx, x - 1 - cx, 0, k + 1 < y ? k + 1 : y, true);
      break;
    case Shape::S1212:
      for (int32_t cx = h; cx < x; ++cx) g.CopyRows(cx, x - 1 - cx, k, y, true);
      for (int32_t cx = x - 1; cx >= h; --cx) g.CopyRows(cx, x - 1 - cx, 0, k, true);
      break;
  }
}

// Tiles of the whole shape for each drawn one: every copy repeats the drawn cells exactly once
// (the middle column of an odd width and the middle row of an odd height copy only empty cells),
// so a shape's tile count is known before its copies are made.
inline int32_t CopiesPerDrawnCell(RandomLevel::Shape shape) { return shape == RandomLevel::Shape::S2222 ? 4 : 2; }

// Draw, then Copy: one whole shape.
template <class Grid>
void Fill(Grid& g, RandomState& state, RandomLevel::Shape shape) {
  Draw(g, state, shape);
  Copy(g, shape);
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
