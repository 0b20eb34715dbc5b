// Which tiles are uncovered: the half-cell rule across all higher layers, checked against a
// literal distance test on many boards, plus the derived counts.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardText.h"
#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "model/RandomLevel.h"
#include "model/ShapeFill.h"

namespace {

// The cover test of one cell on its own, cell by cell against the layers above rather than
// marking from above as the game does: true when no tile of a higher layer lies within half a
// cell in both directions. A cell that no layer holds is uncovered.
bool CheckActive(const GameData& g, const Square& square) {
  using shape_fill::NearCells;
  int32_t layerIndex = -1;
  int32_t offset = -1;
  for (size_t i = 0; i < g.boardDatas.size(); ++i) {
    const int32_t at = g.boardDatas[i].board.OffsetOf(square);
    if (at >= 0) {
      layerIndex = static_cast<int32_t>(i);
      offset = at;
    }
  }
  if (layerIndex < 0) return true;
  const IArray& own = g.boardDatas[static_cast<size_t>(layerIndex)].board;
  const Coordinates p = own.GetCoordinates(offset);
  for (size_t upper = static_cast<size_t>(layerIndex) + 1; upper < g.boardDatas.size(); ++upper) {
    const IArray& top = g.boardDatas[upper].board;
    const shape_fill::Span xs = NearCells(p.x, own.LengthX(), top.LengthX());
    const shape_fill::Span ys = NearCells(p.y, own.LengthY(), top.LengthY());
    for (int32_t qx = xs.lo; qx <= xs.hi; ++qx)
      for (int32_t qy = ys.lo; qy <= ys.hi; ++qy)
        if (top.data[static_cast<size_t>(qx * top.LengthY() + qy)].type == Square::Type::Ruby) return false;
  }
  return true;
}

// The rule as a person states it: covered when a tile of any higher layer lies within √0.5
// (single precision) of the cell's centred position.
bool LiterallyUncovered(GameData& g, size_t layer, const Square& cell) {
  const Vector3 p = g.boardDatas[layer].board.LocalPosition(cell);
  for (size_t up = layer + 1; up < g.boardDatas.size(); ++up) {
    const IArray& top = g.boardDatas[up].board;
    for (const auto& q : top.data) {
      if (q.type != Square::Type::Ruby) continue;
      if (Vector3::Distance(top.LocalPosition(q), p) <= 0.70710677f) return false;
    }
  }
  return true;
}

void ExpectMatchesLiteralRule(GameData& g, const std::string& what) {
  g.UpdateActiveSquare();
  for (size_t l = 0; l < g.boardDatas.size(); ++l)
    for (const auto& cell : g.boardDatas[l].board.data) {
      const bool expected = LiterallyUncovered(g, l, cell);
      ASSERT_EQ(cell.Actived, expected) << what << " layer " << l << " cell " << cell.index;
      ASSERT_EQ(CheckActive(g, cell), expected) << what << " layer " << l << " cell " << cell.index;
    }
}

std::vector<BoardData> Layers(std::initializer_list<std::pair<int, int>> sizes) {
  std::vector<BoardData> layers;
  for (auto [x, y] : sizes) layers.push_back(FullLayer(x, y));
  return layers;
}

}  // namespace

TEST(CoverRuleTest, SingleLayerIsAllUncovered) {
  GameData g(Layers({{8, 9}}));
  g.UpdateActiveSquare();
  EXPECT_EQ(g.ActiveCount(), 72);
  EXPECT_EQ(g.DeactiveCount(), 0);
}

TEST(CoverRuleTest, NextLayerCoversTheTwoByTwoBlockAbove) {
  struct Row {
    int cx, cy;
    std::vector<std::pair<int, int>> coveredBy;
  };
  //  bottom cell   cells of the 7x7 layer above that cover it
  const Row rows[] = {
      {0, 0, {{0, 0}}},
      {7, 7, {{6, 6}}},
      {3, 4, {{2, 3}, {2, 4}, {3, 3}, {3, 4}}},
      {0, 5, {{0, 4}, {0, 5}}},
  };
  for (const auto& r : rows) {
    GameData g(Layers({{8, 8}, {7, 7}}));
    Square& bottom = *g.boardDatas[0].board.At(r.cx, r.cy);
    IArray& top = g.boardDatas[1].board;
    // Remove the covering cells one by one: the cell stays covered until the last is gone.
    for (size_t i = 0; i < r.coveredBy.size(); ++i) {
      EXPECT_FALSE(CheckActive(g, bottom)) << r.cx << "," << r.cy;
      top.At(r.coveredBy[i].first, r.coveredBy[i].second)->Reset();
    }
    EXPECT_TRUE(CheckActive(g, bottom)) << r.cx << "," << r.cy;
  }
}

TEST(CoverRuleTest, CellTwoLayersUpStillCoversAndFlagsWaitForTheUpdate) {
  GameData g(Layers({{8, 8}, {7, 7}, {6, 6}}));
  for (int cx : {2, 3})
    for (int cy : {2, 3}) g.boardDatas[1].board.At(cx, cy)->Reset();  // the 2x2 block over (3, 3)
  g.UpdateActiveSquare();
  Square& bottom = *g.boardDatas[0].board.At(3, 3);
  EXPECT_FALSE(bottom.Actived);  // (2, 2) of the top layer lies straight above

  g.boardDatas[2].board.At(2, 2)->Reset();
  EXPECT_FALSE(bottom.Actived);  // stale until the update runs
  g.UpdateActiveSquare();
  EXPECT_TRUE(bottom.Actived);
}

TEST(CoverRuleTest, OnlyTheTileTypeCovers) {
  GameData g(Layers({{2, 2}, {1, 1}}));
  Square& top = g.boardDatas[1].board.data[0];
  top.Set(0, 5, Square::Type::None);  // a face without a tile covers nothing
  g.UpdateActiveSquare();
  EXPECT_EQ(g.ActiveCount(), 4);
  top.Set(0, 0, Square::Type::Ruby);  // a tile with any face covers
  g.UpdateActiveSquare();
  EXPECT_EQ(g.ActiveCount(), 1);
  EXPECT_EQ(g.DeactiveCount(), 4);
  EXPECT_EQ(g.SquareCount(), 4);  // counts faces, not tiles: the top tile has value 0
  Square loose(0, 1, Square::Type::Ruby);
  EXPECT_TRUE(CheckActive(g, loose));  // no layer holds it
}

TEST(CoverRuleTest, MayTakeOnlyAnUncoveredTileWithAFace) {
  // face  type   uncovered  may take
  struct Row {
    int32_t value;
    Square::Type type;
    bool actived;
    bool mayTake;
  };
  const Row rows[] = {
      {5, Square::Type::Ruby, true, true},
      {1, Square::Type::Ruby, true, true},    // filled, not yet dealt: still a tile
      {5, Square::Type::Ruby, false, false},  // covered
      {0, Square::Type::Ruby, true, false},   // a tile without a face
      {5, Square::Type::None, true, false},   // a face without a tile
      {0, Square::Type::None, true, false},   // the cell a taken tile left
  };
  for (const Row& r : rows) {
    Square cell(0, r.value, r.type);
    cell.Actived = r.actived;
    EXPECT_EQ(cell.MayTake(), r.mayTake) << r.value << " " << static_cast<int>(r.type) << " " << r.actived;
  }
  // And on a board, once the flags are computed: only the top tile, until it is taken.
  GameData g(Layers({{2, 2}, {1, 1}}));
  g.UpdateActiveSquare();
  EXPECT_TRUE(g.boardDatas[1].board.data[0].MayTake());
  EXPECT_FALSE(g.boardDatas[0].board.data[0].MayTake());
  ASSERT_TRUE(g.Take(g.boardDatas[1].board.data[0]).Taken());
  EXPECT_FALSE(g.boardDatas[1].board.data[0].MayTake());
  g.UpdateActiveSquare();
  for (const Square& cell : g.boardDatas[0].board.data) EXPECT_TRUE(cell.MayTake());
}

TEST(CoverRuleTest, FastRuleMatchesTheLiteralRuleOnGeneratedAndOddBoards) {
  Random::InitState(2024);
  for (int i = 0; i < 60; ++i) {
    GameData g(3 + i % 2);
    ExpectMatchesLiteralRule(g, "generated " + std::to_string(i));
  }
  // Authored boards may stack layers of any size, equal or larger ones included.
  const std::vector<std::vector<std::pair<int, int>>> shapes = {
      {{5, 3}, {5, 3}}, {{4, 6}, {6, 4}, {3, 3}}, {{9, 9}, {4, 4}, {8, 7}}, {{1, 7}, {2, 6}, {3, 5}, {4, 4}}};
  for (const auto& sizes : shapes) {
    std::vector<BoardData> layers;
    for (auto [x, y] : sizes) layers.emplace_back(RandomLevel::Create(x >= 2 ? x : 2, y, 0));
    GameData g(std::move(layers));
    ExpectMatchesLiteralRule(g, "authored");
  }
}

TEST(CoverRuleTest, BoardSizeMaxTakesEachDirectionSeparately) {
  GameData g(Layers({{8, 9}, {7, 8}, {6, 7}}));
  EXPECT_EQ(g.BoardSizeMax(), Vector2(8, 9));
  GameData mixed(Layers({{4, 9}, {8, 2}}));
  EXPECT_EQ(mixed.BoardSizeMax(), Vector2(8, 9));

  ScopedLogCapture log;
  GameData empty(std::vector<BoardData>{});
  EXPECT_EQ(empty.BoardSizeMax(), Vector2(0, 0));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

namespace {
struct TimeProbe {
  std::vector<float> seen;
  void OnTime(const Payload& p) { seen.push_back(std::any_cast<float>(p)); }
};
}  // namespace

TEST(CoverRuleTest, CloneIsDeepKeepsTheTrayLimitAndPublishesTheClock) {
  GameData g(Layers({{3, 3}, {2, 2}}), Tray("A B"), 40.0f);
  g.CountLimit = 9;
  g.UpdateActiveSquare();
  TimeProbe probe;
  auto& hub = EventDispatcher::Instance();
  hub.AddListener(EventKey::TIME_CHANGED, EventCallback::Of<&TimeProbe::OnTime>(&probe));
  GameData copy = g.Clone();
  hub.RemoveListener(EventKey::TIME_CHANGED, EventCallback::Of<&TimeProbe::OnTime>(&probe));

  EXPECT_EQ(probe.seen, std::vector<float>{0.4f});
  EXPECT_EQ(copy.CountLimit, 9) << "a snapshot taken with a revive's slots open keeps them";
  EXPECT_EQ(copy.Time(), 40.0f);
  EXPECT_EQ(copy.ActiveCount(), 0);  // flags are not copied
  ASSERT_EQ(copy.squares.size(), 2u);
  EXPECT_NE(copy.squares[0], g.squares[0]);
  copy.squares[0]->value = 9;
  copy.boardDatas[0].board.data[0].Reset();
  EXPECT_EQ(g.squares[0]->value, Face('A'));
  EXPECT_EQ(g.boardDatas[0].board.data[0].value, Face('A'));
}
