// The shape draws and copies and the cover spans, shared by the full board and the generator's
// compact trial boards so that both draw the random source in exactly the same order.
#pragma once

#include <cstdint>

#include "core/Random.h"
#include "model/RandomLevel.h"

namespace shape_fill {

// Tile count of a 64-bit mask without a library call: the plain x86-64 target has no popcount
// instruction, and std::popcount then goes through a slow library routine.
inline int32_t BitCount(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int32_t>((v * 0x0101010101010101ull) >> 56);
}

// A cell's filled test is a 16-bit lane of a random word: a lane below FilledBelow fills the cell,
// a lane above leaves it empty, and a lane equal to it (one in 65536) fills it when a further
// Range(0, 200) falls below TieFilledBelow. A cell is then filled with chance
// (22609 + 184 / 200) / 65536 = (22609 * 200 + 184) / (200 * 65536) = 69 / 200 = 34.5 % exactly,
// the chance of Range(0, 100) > Range(40, 90), at a quarter of a word per cell.
static constexpr uint32_t FilledBelow = 22609;  // floor(0.345 * 65536)
static constexpr int32_t TieRange = 200;        // 0.345 = 69 / 200
static constexpr int32_t TieFilledBelow = 184;  // 69 * 65536 mod 200: what the lanes below leave short
static constexpr int32_t LanesPerWord = 4;      // so a word draws one row of four columns
static constexpr int32_t LaneBits = 16;         // so a block holds up to 16 rows of each column

static constexpr uint64_t LaneOnes = 0x0001000100010001ull;
static constexpr uint64_t LaneTops = 0x8000u * LaneOnes;

// The top bit of each lane of the word set where that lane is not below FilledBelow, and where it
// is not below FilledBelow + 1: a lane is tied when it is in the first and not in the second.
// FilledBelow + 1 is under 0x8000, so a lane is below a threshold when its top bit is clear and its
// low 15 bits are below it; (lane | 0x8000) - threshold never borrows from the next lane, and its
// top bit says the low 15 bits are not below. The cleared forms are kept so that a row costs no
// complement: the block turns them round once.
struct LaneTests {
  uint64_t notBelow;   // lane >= FilledBelow
  uint64_t notAtMost;  // lane > FilledBelow
};

inline LaneTests TestLanes(uint64_t word) {
  const uint64_t lifted = (word | LaneTops) - FilledBelow * LaneOnes;
  return {(word | lifted) & LaneTops, (word | (lifted - LaneOnes)) & LaneTops};
}

// The same as bits set where the lane is below FilledBelow and where it equals it.
inline uint64_t LanesBelow(uint64_t word) { return ~TestLanes(word).notBelow & LaneTops; }
inline uint64_t LanesEqual(uint64_t word) {
  const LaneTests t = TestLanes(word);
  return t.notBelow & ~t.notAtMost;
}

// A lane equal to FilledBelow takes one Range(0, 200) of its own after the words of its block, the
// tied cells in the order of their bits. Rare (about one board try in a thousand), so out of line.
[[gnu::noinline]] inline uint64_t SettleTies(RandomState& source, uint64_t filled, uint64_t ties) {
  while (ties != 0) {
    const uint64_t cell = ties & (~ties + 1u);
    if (source.Range(0, TieRange) < TieFilledBelow) filled |= cell;
    ties &= ties - 1u;
  }
  return filled;
}

// The filled tests of a block of `columns` columns (1 .. 4) by `rows` rows (1 .. 16): bit r of lane
// c for the cell in column c, row r. Row r is lane c of the r-th next word of the counter; lanes
// past the last column are dropped, and so is a spare half the source held, so the next Range
// starts on a fresh word. Every word depends only on its counter value, so the mixes of a block
// overlap in the processor, and a row lands in its bits with one shift. The loop works out
// `reach` words (rows .. 16) and keeps the first `rows`: a caller passing the grid's height gets a
// loop whose length does not hang on the shape, which is a fresh random choice each time.
inline uint64_t DrawBlock(RandomState& source, int32_t columns, int32_t rows, int32_t reach) {
  const uint64_t start = source.counter;
  uint64_t notBelow = 0;
  uint64_t notAtMost = 0;
  for (int32_t r = 0; r < reach; ++r) {
    const LaneTests t = TestLanes(RandomState::Mix(start + static_cast<uint64_t>(r + 1) * RandomState::Step));
    notBelow |= t.notBelow >> (LaneBits - 1 - r);
    notAtMost |= t.notAtMost >> (LaneBits - 1 - r);
  }
  source.counter = start + static_cast<uint64_t>(rows) * RandomState::Step;
  source.hasSpare = false;
  const uint64_t lanes = columns >= LanesPerWord ? ~0ull : (1ull << (LaneBits * columns)) - 1u;
  const uint64_t used = lanes & (((1ull << rows) - 1u) * LaneOnes);
  const uint64_t filled = ~notBelow & used;
  const uint64_t ties = notBelow & ~notAtMost & used;
  if (ties != 0) [[unlikely]]
    return SettleTies(source, filled, ties);
  return filled;
}

// The drawn region of a shape on an x by y grid: rows lo .. hi-1 of columns 0 .. columns-1.
struct Region {
  int32_t columns;
  int32_t lo;
  int32_t hi;
};

// Without a branch on the shape: the shape is a fresh random choice, and a jump on it would be
// mispredicted on most tries.
inline Region DrawnRegion(RandomLevel::Shape shape, int32_t x, int32_t y) {
  const auto s = static_cast<uint32_t>(shape);
  const int32_t k = y / 2;
  // Bit s: S1010 draws from row k; S2020 and S2222 draw up to row k. All ones or none, so that the
  // compiler keeps them as arithmetic.
  const int32_t fromMiddle = -static_cast<int32_t>((0b01000u >> s) & 1u);
  const int32_t toMiddle = -static_cast<int32_t>((0b00110u >> s) & 1u);
  return {x / 2, k & fromMiddle, y - ((y - k) & toMiddle)};
}

// Draws the cells of one shape into g (already empty): only its drawn region, no copies; answers
// how many are filled. The region goes in blocks of four columns by up to 16 rows, the columns
// 0-3 first, each block's rows from the bottom up (DrawBlock); every generated board depends on
// that order.
// Grid needs LengthX(), LengthY() and
//   PutBlock(cx, lo, rows, block): for the columns cx .. cx+3 that the block covers, rows
//     lo .. lo+rows-1 are filled where the block's bit (column - cx) * 16 + (row - lo) is set.
template <class Grid>
int32_t Draw(Grid& g, RandomState& state, RandomLevel::Shape shape) {
  const Region r = DrawnRegion(shape, g.LengthX(), g.LengthY());
  if (r.hi <= r.lo || r.columns <= 0) return 0;
  // Drawn from a copy that is handed back at the end, so the counter stays in a register.
  RandomState source = state;
  int32_t drawn = 0;
  const int32_t reach = g.LengthY() < LaneBits ? g.LengthY() : LaneBits;
  for (int32_t cx = 0; cx < r.columns; cx += LanesPerWord) {
    const int32_t columns = r.columns - cx < LanesPerWord ? r.columns - cx : LanesPerWord;
    for (int32_t lo = r.lo; lo < r.hi; lo += LaneBits) {
      const int32_t rows = r.hi - lo < LaneBits ? r.hi - lo : LaneBits;
      const uint64_t block = DrawBlock(source, columns, rows, reach);
      g.PutBlock(cx, lo, rows, block);
      drawn += BitCount(block);
    }
  }
  state = source;
  return drawn;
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

// A compact layer of up to 8 columns by 16 rows: column cx in bits 16 cx .. 16 cx + 15, row cy at
// bit cy of its column. A block of Draw is its low four columns.
__extension__ typedef unsigned __int128 LaneBoard;  // GCC and Clang on every target we ship

// Each 16-bit lane's bits in reverse order: row cy becomes row 15 - cy.
inline uint64_t ReverseInLanes(uint64_t v) {
  v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
  v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
  v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
  return ((v >> 8) & 0x00FF00FF00FF00FFull) | ((v & 0x00FF00FF00FF00FFull) << 8);
}

// The four lanes in reverse order: column c becomes column 3 - c.
inline uint64_t ReverseLanes(uint64_t v) {
  v = (v >> 32) | (v << 32);
  return ((v >> 16) & 0x0000FFFF0000FFFFull) | ((v & 0x0000FFFF0000FFFFull) << 16);
}

// The cells Copy gives a shape drawn as `drawn` (a block at columns 0-3) on an x by y grid
// (1 <= x <= 8, 1 <= y <= 16), without a loop or a branch on the shape, which is a fresh random
// choice on every try. Each copy is the drawn region mirrored across the middle column, turned
// half round, or mirrored across the middle row (S2222 makes all three), and lands only on cells
// the region and the other copies leave empty, so the whole shape is their union.
inline LaneBoard CompleteLanes(uint64_t drawn, int32_t x, int32_t y, RandomLevel::Shape shape) {
  const auto s = static_cast<uint32_t>(shape);
  // Bit s of each: which copies shape s makes (S22, S2020, S2222, S1010, S1212 from bit 0).
  const uint64_t mirror = 0 - static_cast<uint64_t>((0b00101u >> s) & 1u);
  const uint64_t turn = 0 - static_cast<uint64_t>((0b11110u >> s) & 1u);
  const uint64_t rows = 0 - static_cast<uint64_t>((0b00100u >> s) & 1u);
  // Rows turned over stay inside their lanes: the drawn rows are below y.
  const uint64_t acrossRows = ReverseInLanes(drawn) >> (LaneBits - y);
  // Both copies across the middle column are the four columns in reverse order, moved up to end
  // at column x - 1: one shift of the 128 bits places them together.
  const uint64_t reversed = (mirror & ReverseLanes(drawn)) | (turn & ReverseLanes(acrossRows));
  return drawn | (rows & acrossRows) | ((LaneBoard{reversed} << 64) >> (LaneBits * (8 - x)));
}

inline int32_t BitCount(LaneBoard v) {
  return BitCount(static_cast<uint64_t>(v)) + BitCount(static_cast<uint64_t>(v >> 64));
}

// Tiles of the whole shape for each drawn one: every copy repeats the drawn cells exactly once
// (the middle column of an odd width and the middle row of an odd height copy only empty cells),
// so a shape's tile count is known before its copies are made.
// Worked out without a branch: the shape is a fresh random choice on every try.
inline int32_t CopiesPerDrawnCell(RandomLevel::Shape shape) {
  return 2 << ((0b00100u >> static_cast<uint32_t>(shape)) & 1u);  // 4 for S2222, else 2
}

// Draw, then Copy: one whole shape; answers the drawn cells that are filled.
template <class Grid>
int32_t Fill(Grid& g, RandomState& state, RandomLevel::Shape shape) {
  const int32_t drawn = Draw(g, state, shape);
  Copy(g, shape);
  return drawn;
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
