// Generated levels: symmetric shapes, board acceptance, the face sequence and dealing, and a
// golden board for a fixed seed so any change in the order of random draws shows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "BoardText.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "model/GameResource.h"
#include "model/RandomLevel.h"
#include "model/ShapeFill.h"

namespace {

using ShapeFn = IArray (*)(int32_t, int32_t, int32_t);

struct NamedShape {
  const char* name;
  ShapeFn make;
};

const NamedShape Shapes[] = {
    {"Symmetry22", RandomLevel::Symmetry22},     {"Symmetry2020", RandomLevel::Symmetry2020},
    {"Symmetry2222", RandomLevel::Symmetry2222}, {"Symmetry1010", RandomLevel::Symmetry1010},
    {"Symmetry1212", RandomLevel::Symmetry1212},
};

int V(const IArray& g, int cx, int cy) { return g.At(cx, cy)->value; }

// FNV-1a over every layer's size and every cell's face and tile flag.
uint64_t BoardHash(const GameData& g) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (const auto& layer : g.boardDatas) {
    mix(layer.board.LengthX());
    mix(layer.board.LengthY());
    for (const auto& c : layer.board.data) mix(c.value * 2 + static_cast<int>(c.type));
  }
  return h;
}

std::map<int, int> FaceCounts(const GameData& g) {
  std::map<int, int> counts;
  for (const auto& layer : g.boardDatas)
    for (const auto& c : layer.board.data)
      if (c.type == Square::Type::Ruby) ++counts[c.value];
  return counts;
}

}  // namespace

TEST(GeneratorTest, ShapesKeepTheirSymmetryAndTileFlags) {
  Random::InitState(11);
  for (const auto& shape : Shapes) {
    for (int round = 0; round < 40; ++round) {
      for (auto [x, y] : {std::pair{8, 8}, {8, 9}, {7, 8}, {6, 7}, {5, 5}}) {
        const IArray g = shape.make(x, y, 0);
        ASSERT_GT(g.GetSquareCount(Square::Type::Ruby), 0) << shape.name;  // never empty
        for (const auto& c : g.data) ASSERT_EQ(c.value != 0, c.type == Square::Type::Ruby) << shape.name;
        if (x % 2 == 1) {
          for (int cy = 0; cy < y; ++cy) ASSERT_EQ(V(g, x / 2, cy), 0) << shape.name << " middle column";
        }
      }
    }
  }
  // A shape function only promises its own symmetry when its first draw is not empty, so
  // check the symmetry on Create's output, which says which shape it built through the data.
  for (int round = 0; round < 200; ++round) {
    const IArray g = RandomLevel::Create(8, 8, 9999);
    bool mirror = true, halfTurn = true;
    for (int cx = 0; cx < 8; ++cx)
      for (int cy = 0; cy < 8; ++cy) {
        mirror = mirror && V(g, cx, cy) == V(g, 7 - cx, cy);
        halfTurn = halfTurn && V(g, cx, cy) == V(g, 7 - cx, 7 - cy);
      }
    ASSERT_TRUE(mirror || halfTurn) << "round " << round;
  }
}

TEST(GeneratorTest, EvenShapesMirrorExactlyAsDrawn) {
  // With a fixed seed the first draw of each shape is non-empty, so the result is that shape.
  Random::InitState(5);
  const IArray s22 = RandomLevel::Symmetry22(8, 9, 0);
  const IArray s1212 = RandomLevel::Symmetry1212(8, 9, 0);
  const IArray s2222 = RandomLevel::Symmetry2222(8, 8, 0);
  for (int cx = 0; cx < 8; ++cx)
    for (int cy = 0; cy < 9; ++cy) {
      EXPECT_EQ(V(s22, cx, cy), V(s22, 7 - cx, cy));
      EXPECT_EQ(V(s1212, cx, cy), V(s1212, 7 - cx, 8 - cy));
      if (cy < 8) {
        EXPECT_EQ(V(s2222, cx, cy), V(s2222, 7 - cx, cy));
        EXPECT_EQ(V(s2222, cx, cy), V(s2222, cx, 7 - cy));
      }
    }
}

TEST(GeneratorTest, OddHeightMiddleRowAndEvenHeightRowK) {
  Random::InitState(9);
  for (int round = 0; round < 50; ++round) {
    Random::InitState(static_cast<uint64_t>(100 + round));
    const IArray s2020 = RandomLevel::Symmetry2020(8, 7, 0);
    const IArray s1010 = RandomLevel::Symmetry1010(8, 8, 0);
    for (int cx = 0; cx < 8; ++cx) {
      EXPECT_EQ(V(s2020, cx, 3), 0);  // odd height: the middle row is never set
    }
    // Shape 1010 fills only two opposite quadrants; an even height leaves row k of the high
    // columns empty, because its source row is not drawn.
    bool is1010 = true;
    for (int cx = 0; cx < 4 && is1010; ++cx)
      for (int cy = 0; cy < 4; ++cy) is1010 = is1010 && V(s1010, cx, cy) == 0;
    if (is1010) {
      for (int cx = 4; cx < 8; ++cx) EXPECT_EQ(V(s1010, cx, 4), 0);
    }
  }
}

TEST(GeneratorTest, NarrowGridsCannotHoldAShapeAndDoNotHang) {
  ScopedLogCapture log;
  EXPECT_EQ(RandomLevel::Create(1, 5, 0).GetSquareCount(Square::Type::Ruby), 0);
  EXPECT_EQ(RandomLevel::Symmetry22(1, 1, 0).Length(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(GeneratorTest, AcceptedBoardsMeetTheLimits) {
  Random::InitState(77);
  int seen3 = 0, seen4 = 0;
  for (int i = 0; i < 30; ++i) {
    GameData g = GameResource::GetData();
    const auto layers = g.boardDatas.size();
    ASSERT_TRUE(layers == 3 || layers == 4);
    (layers == 3 ? seen3 : seen4)++;
    const int bottomY = g.boardDatas[0].board.LengthY();
    for (size_t l = 0; l < layers; ++l) {
      EXPECT_EQ(g.boardDatas[l].board.LengthX(), 8 - static_cast<int>(l));
      EXPECT_EQ(g.boardDatas[l].board.LengthY(), bottomY - static_cast<int>(l));
    }
    EXPECT_EQ(g.SquareCount() % 3, 0);
    EXPECT_LE(g.ActiveCount(), 15);
    EXPECT_GE(g.DeactiveCount(), 30);
    EXPECT_EQ(g.squares.size(), 0u);
    EXPECT_EQ(g.Time(), 100.0f);
  }
  EXPECT_GT(seen3, 0);
  EXPECT_GT(seen4, 0);
}

TEST(GeneratorTest, GetDataDrawsExactlyLikeBuildingWholeBoards) {
  // The same seed through the plain procedure (new board per try, all three checks) gives the
  // same board and leaves the random source in the same state.
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    Random::InitState(seed);
    const int32_t layers = Random::Range(3, 5);
    GameData plain;
    for (;;) {
      GameData candidate(layers);
      if (candidate.SquareCount() % 3 == 0 && candidate.ActiveCount() <= 15 && candidate.DeactiveCount() >= 30) {
        plain = std::move(candidate);
        break;
      }
    }
    const int nextPlain = Random::Range(0, 1 << 30);

    Random::InitState(seed);
    GameData fast = GameResource::GetData();
    EXPECT_EQ(BoardHash(fast), BoardHash(plain)) << "seed " << seed;
    EXPECT_EQ(Random::Range(0, 1 << 30), nextPlain) << "seed " << seed;
  }
}

namespace {

// A plain grid with the draw and copy rules spelled out: one cell, one row after another.
struct PlainGrid {
  int32_t x, y;
  std::vector<int> cells;  // column major
  int32_t LengthX() const { return x; }
  int32_t LengthY() const { return y; }
  int& At(int32_t cx, int32_t cy) { return cells[static_cast<size_t>(cx * y + cy)]; }
  void PutBlock(int32_t cx, int32_t lo, int32_t rows, uint64_t block) {
    for (int32_t c = 0; c < 4 && cx + c < x; ++c)
      for (int32_t r = 0; r < rows; ++r) At(cx + c, lo + r) = static_cast<int>((block >> (16 * c + r)) & 1u);
  }
  void CopyRows(int32_t cx, int32_t sx, int32_t lo, int32_t hi, bool flip) {
    for (int32_t cy = lo; cy < hi; ++cy) At(cx, cy) = At(sx, flip ? y - 1 - cy : cy);
  }
  int Count() const { return static_cast<int>(std::count(cells.begin(), cells.end(), 1)); }
};

}  // namespace

// The generator counts a shape's tiles before making its copies: each copy must repeat every
// drawn cell exactly once, on every size, for every shape.
TEST(GeneratorTest, EveryShapeHasItsCopiesPerDrawnCell) {
  Random::InitState(99);
  for (int32_t x = 2; x <= 12; ++x) {
    for (int32_t y = 1; y <= 12; ++y) {
      for (int shape = 0; shape < 5; ++shape) {
        for (int round = 0; round < 4; ++round) {
          PlainGrid g{x, y, std::vector<int>(static_cast<size_t>(x * y))};
          RandomState source = Random::GetState();
          const auto s = static_cast<RandomLevel::Shape>(shape);
          shape_fill::Draw(g, source, s);
          Random::SetState(source);
          const int drawn = g.Count();
          shape_fill::Copy(g, s);
          ASSERT_EQ(g.Count(), drawn * shape_fill::CopiesPerDrawnCell(s))
              << "shape " << shape << " on " << x << " x " << y;
        }
      }
    }
  }
}

TEST(GeneratorTest, GoldenBoardForAFixedSeed) {
  Random::InitState(20261223);
  GameData g = GameResource::GetData();
  g.AddValues(40, 49);
  const uint64_t expected = 0x46b6337d820db7b3ull;  // cells drawn as 16-bit lanes, a row of four columns per word
  const uint64_t actual = BoardHash(g);
  EXPECT_EQ(actual, expected) << "golden board changed: actual hash 0x" << std::hex << actual << " (tries " << std::dec
                              << GameResource::lastTries << ")";
}

TEST(GeneratorTest, GoldenCellBlocksForASeed) {
  // The cell draws straight from a seeded source: a change in how cells take their words shows
  // here, readable, before it shows in the golden board's hash.
  Random::InitState(42);
  RandomState source = Random::GetState();
  struct Row {
    int32_t columns, rows, reach;
    uint64_t block;
  };
  //  columns  rows  reach  block (lane c: column c, bit r of the lane: row r)
  const Row rows[] = {{4, 9, 9, 0x01290088000a000cull}, {3, 4, 8, 0x0000000600020001ull}, {1, 1, 1, 0}};
  for (const Row& r : rows) EXPECT_EQ(shape_fill::DrawBlock(source, r.columns, r.rows, r.reach), r.block);
  EXPECT_EQ(source.Next(), 3741134246u);  // the next draw starts on a fresh word
}

TEST(GeneratorTest, FaceSequenceRepeatsByLevel) {
  struct Row {
    int level;
    std::vector<int> pattern;  // equal numbers are equal faces
  };
  //  level  pattern of 4 entries (low levels repeat every face; 0-2 three times, 3-8 twice)
  const Row rows[] = {{1, {0, 0, 0, 1}}, {5, {0, 0, 1, 1}}, {0, {0, 0, 0, 1}}, {8, {0, 0, 1, 1}}};
  for (const auto& r : rows) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Random::InitState(seed);
      const auto faces = GameData::GetRandoms(4, r.level, 49);
      ASSERT_EQ(faces.size(), 4u);
      for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
          ASSERT_EQ(faces[i] == faces[j], r.pattern[i] == r.pattern[j]) << "level " << r.level << " seed " << seed;
      for (int f : faces) {
        ASSERT_GE(f, 1);
        ASSERT_LT(f, 49);
      }
    }
  }
}

TEST(GeneratorTest, HighLevelsRarelyRepeatAndNeverPassTheCap) {
  Random::InitState(3);
  for (int level : {31, 120, 450}) {
    const auto faces = GameData::GetRandoms(30, level, 49);
    std::map<int, int> uses;
    for (int f : faces) ++uses[f];
    for (auto [f, n] : uses) EXPECT_LE(n, 2) << "level " << level;
    EXPECT_GE(uses.size(), 20u) << "level " << level;
  }
}

TEST(GeneratorTest, TooFewFacesEndsWithOneWarning) {
  struct Row {
    int level, faceCount, count;
  };
  // 4 faces (1..4) can fill at most 12 entries on level 1 and 8 on level 50; ask for more.
  const Row rows[] = {{1, 5, 20}, {50, 5, 20}, {50, 1, 3}};
  for (const auto& r : rows) {
    Random::InitState(8);
    ScopedLogCapture log;
    const auto faces = GameData::GetRandoms(r.count, r.level, r.faceCount);
    EXPECT_EQ(faces.size(), static_cast<size_t>(r.count));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "level " << r.level;
  }
  // A skin that can finish gives no warning.
  Random::InitState(8);
  ScopedLogCapture log;
  GameData::GetRandoms(12, 1, 5);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(GeneratorTest, DealingGivesEveryFaceAMultipleOfThree) {
  Random::InitState(31);
  for (int level : {0, 4, 10, 25, 70, 250, 500}) {
    GameData g = GameResource::GetData();
    const int tiles = g.SquareCount();
    g.AddValues(level, 49);
    int dealt = 0;
    for (auto [face, n] : FaceCounts(g)) {
      EXPECT_EQ(n % 3, 0) << "level " << level << " face " << face;
      EXPECT_GE(face, 1);
      EXPECT_LT(face, 49);
      dealt += n;
    }
    EXPECT_EQ(dealt, tiles);
    g.AddValues(level, 49);  // dealing again re-deals by tile, not by face
    EXPECT_EQ(g.SquareCount(), tiles);
  }
}

TEST(GeneratorTest, DealingABoardWithFacelessTilesStopsWithOneError) {
  GameData g({Layer(3, 3, "AAAAAAAAA")});
  for (int i = 0; i < 6; ++i) g.boardDatas[0].board.data[static_cast<size_t>(i)].value = 0;  // tiles without a face
  Random::InitState(1);
  ScopedLogCapture log;
  g.AddValues(10, 49);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(GeneratorTest, LaneTestsFillACellWithTheChanceOfTheTwoRangeRule) {
  // The game's rule: a cell is filled when Range(0, 100) > Range(40, 90).
  int64_t ruleFilled = 0;
  for (int u = 0; u < 100; ++u)
    for (int t = 40; t < 90; ++t) ruleFilled += u > t ? 1 : 0;
  // Every value of every lane, the other lanes holding all zeros, all ones or unrelated values:
  // below and tied lanes are told apart exactly, and no lane disturbs another.
  int64_t below[4] = {}, tied[4] = {};
  for (int lane = 0; lane < 4; ++lane) {
    for (uint32_t v = 0; v < 65536; ++v) {
      const uint64_t mixed = RandomState::Mix(v + 1000u * static_cast<uint64_t>(lane));
      const uint64_t others = v % 3 == 0 ? 0u : v % 3 == 1 ? ~0ull : mixed;
      const uint64_t word = (others & ~(0xFFFFull << (16 * lane))) | (uint64_t{v} << (16 * lane));
      const uint64_t b = shape_fill::LanesBelow(word);
      const uint64_t e = shape_fill::LanesEqual(word);
      for (int l = 0; l < 4; ++l) {
        const uint32_t value = static_cast<uint32_t>(word >> (16 * l)) & 0xFFFFu;
        ASSERT_EQ((b >> (16 * l + 15)) & 1u, value < shape_fill::FilledBelow ? 1u : 0u)
            << "lane " << l << " value " << value;
        ASSERT_EQ((e >> (16 * l + 15)) & 1u, value == shape_fill::FilledBelow ? 1u : 0u)
            << "lane " << l << " value " << value;
      }
      ASSERT_EQ(b & ~shape_fill::LaneTops, 0u);
      ASSERT_EQ(e & ~shape_fill::LaneTops, 0u);
      below[lane] += (b >> (16 * lane + 15)) & 1u;
      tied[lane] += (e >> (16 * lane + 15)) & 1u;
    }
    EXPECT_EQ(tied[lane], 1);
    // (below + tie chance) / 65536 equals the rule's ruleFilled / 5000, in whole numbers.
    EXPECT_EQ((below[lane] * shape_fill::TieRange + shape_fill::TieFilledBelow) * 5000,
              ruleFilled * shape_fill::TieRange * 65536)
        << "lane " << lane;
  }
}

namespace {

// The cells of a block worked out one by one from the words it takes, ties last in bit order.
uint64_t PlainBlock(RandomState& source, int32_t columns, int32_t rows) {
  uint64_t filled = 0;
  std::vector<int32_t> ties;
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      const uint64_t word = RandomState::Mix(source.counter + static_cast<uint64_t>(r + 1) * RandomState::Step);
      const uint32_t lane = static_cast<uint32_t>(word >> (16 * c)) & 0xFFFFu;
      if (lane < shape_fill::FilledBelow) filled |= 1ull << (16 * c + r);
      if (lane == shape_fill::FilledBelow) ties.push_back(16 * c + r);
    }
  }
  source.counter += static_cast<uint64_t>(rows) * RandomState::Step;
  source.hasSpare = false;
  for (int32_t bit : ties)
    if (source.Range(0, 200) < 184) filled |= 1ull << bit;
  return filled;
}

}  // namespace

TEST(GeneratorTest, BlocksDrawTheirWordsLaneByLaneAlsoWhereALaneTies) {
  // Starts whose next word ties in lane 0 (one word in 65536) until both outcomes of the tie's
  // extra draw have been seen, one whose tie falls in a dropped lane, then ordinary starts of
  // every block size, with and without a spare half.
  struct Start {
    RandomState state;
    int32_t columns, rows, reach;  // reach: the words worked out, of which the first `rows` are kept
  };
  std::vector<Start> starts;
  bool tieFilled = false, tieEmpty = false, tieDropped = false;
  for (uint64_t c = 2; !(tieFilled && tieEmpty && tieDropped) && c < (1ull << 28); ++c) {
    const uint64_t word = RandomState::Mix(c * RandomState::Step);
    if ((word >> 48) == shape_fill::FilledBelow && !tieDropped) {
      // A tie in lane 3 of a three-column block is dropped and draws nothing.
      starts.push_back({RandomState{(c - 1) * RandomState::Step, 0, false}, 3, 2, 2});
      tieDropped = true;
    }
    if ((word & 0xFFFFu) != shape_fill::FilledBelow) continue;
    const Start tie{RandomState{(c - 1) * RandomState::Step, 77, true}, 3, 5, 9};
    RandomState probe = tie.state;
    const bool filled = (PlainBlock(probe, tie.columns, tie.rows) & 1u) != 0;
    if (filled ? tieFilled : tieEmpty) continue;
    (filled ? tieFilled : tieEmpty) = true;
    starts.push_back(tie);
    starts.push_back({RandomState{(c - 2) * RandomState::Step, 0, false}, 4, 16, 16});  // the tie in row 1
    // A tie past the rows kept draws nothing either.
    starts.push_back({RandomState{(c - 2) * RandomState::Step, 0, false}, 4, 1, 16});
  }
  ASSERT_TRUE(tieFilled && tieEmpty && tieDropped);
  Random::InitState(404);
  for (int32_t columns = 1; columns <= 4; ++columns) {
    for (int32_t rows = 1; rows <= 16; ++rows) {
      const uint64_t counter = (uint64_t{Random::Next()} << 32) | Random::Next();
      starts.push_back({RandomState{counter, Random::Next(), rows % 2 == 0}, columns, rows, rows + (16 - rows) / 2});
    }
  }
  for (const Start& start : starts) {
    RandomState fast = start.state;
    RandomState plain = start.state;
    EXPECT_EQ(shape_fill::DrawBlock(fast, start.columns, start.rows, start.reach),
              PlainBlock(plain, start.columns, start.rows))
        << start.state.counter;
    EXPECT_EQ(fast.counter, plain.counter) << start.state.counter;
    EXPECT_EQ(fast.hasSpare, plain.hasSpare) << start.state.counter;
    EXPECT_EQ(fast.Next(), plain.Next()) << start.state.counter;
  }
}

TEST(GeneratorTest, LaneCopiesMatchTheRowByRowCopies) {
  Random::InitState(5150);
  for (int32_t x = 1; x <= 8; ++x) {
    for (int32_t y = 1; y <= 16; ++y) {
      for (int shape = 0; shape < 5; ++shape) {
        const auto s = static_cast<RandomLevel::Shape>(shape);
        const shape_fill::Region r = shape_fill::DrawnRegion(s, x, y);
        // Random regions, and one with every drawn cell filled.
        for (int round = 0; round < 6; ++round) {
          PlainGrid g{x, y, std::vector<int>(static_cast<size_t>(x * y))};
          uint64_t drawn = 0;
          for (int32_t cx = 0; cx < r.columns; ++cx) {
            for (int32_t cy = r.lo; cy < r.hi; ++cy) {
              if (round > 0 && Random::Range(0, 2) == 0) continue;
              g.At(cx, cy) = 1;
              drawn |= 1ull << (16 * cx + cy);
            }
          }
          shape_fill::Copy(g, s);
          const shape_fill::LaneBoard lanes = shape_fill::CompleteLanes(drawn, x, y, s);
          for (int32_t cx = 0; cx < 8; ++cx)
            for (int32_t cy = 0; cy < 16; ++cy) {
              const int expected = cx < x && cy < y ? g.At(cx, cy) : 0;
              ASSERT_EQ(static_cast<int>((lanes >> (16 * cx + cy)) & 1u), expected)
                  << "shape " << shape << " on " << x << " x " << y << " at " << cx << ", " << cy;
            }
        }
      }
    }
  }
}
