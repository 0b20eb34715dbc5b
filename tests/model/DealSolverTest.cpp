// The deal search: its verdict against a plain search that plays through the game's own tray and
// cover rules, its winning lines replayed the same way, the dead ends its count proves without
// searching, and the re-deal that refuses deals proven dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardText.h"
#include "core/Random.h"
#include "model/DealSolver.h"
#include "model/GameResource.h"

namespace {

GameData Board(std::vector<BoardData> layers, const std::string& tray = "", int32_t limit = 7) {
  GameData g(std::move(layers), Tray(tray), GameData::TimeMax);
  g.CountLimit = limit;
  g.UpdateActiveSquare();
  return g;
}

GameData Copy(const GameData& g) {
  GameData c = g.Clone();
  c.CountLimit = g.CountLimit;
  c.UpdateActiveSquare();
  return c;
}

// One tap as play does it: an uncovered tile with a face joins the tray, leaves the board, a
// complete group goes, the cover is recomputed. False when play would not take that tile.
bool Tap(GameData& g, Square& cell) {
  if (!cell.MayTake()) return false;
  SquareRef copy;
  if (g.AddSquare(cell, copy) < 0) return false;
  cell.Reset();
  g.Reload();
  g.UpdateActiveSquare();
  return true;
}

// Plays the line through the game's rules; true when it clears the board and never fills the tray.
bool ReplayWins(const GameData& board, const std::vector<TilePlace>& line) {
  GameData g = Copy(board);
  for (const TilePlace& p : line) {
    if (p.layer < 0 || p.layer >= static_cast<int32_t>(g.boardDatas.size())) return false;
    Square* cell = g.boardDatas[static_cast<size_t>(p.layer)].board.At(p.cx, p.cy);
    if (cell == nullptr || !Tap(g, *cell)) return false;
    if (g.IsWin()) return true;
    if (g.IsLose()) return false;
  }
  return g.IsWin();
}

// Every order of taps, through the game's rules, remembering boards already lost.
bool PlainSearchWins(const GameData& g, std::set<std::vector<int32_t>>& lost) {
  if (g.IsWin()) return true;
  std::vector<int32_t> key;
  for (const auto& layer : g.boardDatas)
    for (const auto& cell : layer.board.data) key.push_back(cell.value);
  if (lost.contains(key)) return false;
  for (size_t l = 0; l < g.boardDatas.size(); ++l) {
    for (size_t i = 0; i < g.boardDatas[l].board.data.size(); ++i) {
      GameData next = Copy(g);
      if (!Tap(next, next.boardDatas[l].board.data[i])) continue;
      if (next.IsWin()) return true;
      if (next.IsLose()) continue;
      if (PlainSearchWins(next, lost)) return true;
    }
  }
  lost.insert(key);
  return false;
}

// A small random board: two or three layers, each face three times over board and tray.
GameData RandomSmallBoard(RandomState& r) {
  std::vector<BoardData> layers;
  layers.emplace_back(IArray(4, 3));
  layers.emplace_back(IArray(3, 2));
  if (r.Range(0, 2) == 1) layers.emplace_back(IArray(2, 1));
  std::vector<Square*> cells;
  for (auto& layer : layers)
    for (auto& cell : layer.board.data)
      if (r.Range(0, 100) < 65) cells.push_back(&cell);
  const int32_t tiles = static_cast<int32_t>(cells.size()) / 3 * 3;
  const int32_t inTray = tiles >= 6 ? r.Range(0, 3) : 0;  // tiles of the deck already in the tray
  std::vector<int32_t> deck;
  for (int32_t i = 0; i < tiles + inTray; ++i) deck.push_back(i / 3 + 1);
  for (int32_t i = static_cast<int32_t>(deck.size()) - 1; i > 0; --i)
    std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(r.Range(0, i + 1))]);
  std::string tray;
  for (int32_t i = 0; i < inTray; ++i) tray += static_cast<char>('A' + deck[static_cast<size_t>(tiles + i)] - 1);
  for (int32_t i = 0; i < tiles; ++i)
    cells[static_cast<size_t>(i)]->Set(0, deck[static_cast<size_t>(i)], Square::Type::Ruby);
  const int32_t limit = 3 + r.Range(0, 5);  // tight trays make the interesting boards
  std::sort(tray.begin(), tray.end());
  return Board(std::move(layers), tray, limit);
}

}  // namespace

TEST(DealSolverTest, AgreesWithAPlainSearchOnSmallBoardsAndItsLinesWin) {
  RandomState r{20261225};
  int winnable = 0, unwinnable = 0;
  for (int round = 0; round < 300; ++round) {
    const GameData board = RandomSmallBoard(r);
    std::set<std::vector<int32_t>> lost;
    const bool expected = PlainSearchWins(board, lost);
    const DealSolution solution = DealSolver::Solve(board);
    ASSERT_NE(solution.verdict, DealVerdict::Unknown) << "round " << round;
    ASSERT_EQ(solution.verdict == DealVerdict::Winnable, expected) << "round " << round;
    if (expected) {
      ++winnable;
      EXPECT_EQ(static_cast<int32_t>(solution.line.size()), board.SquareCount()) << "round " << round;
      EXPECT_TRUE(ReplayWins(board, solution.line)) << "round " << round;
    } else {
      ++unwinnable;
      EXPECT_TRUE(solution.line.empty());
    }
  }
  // Both answers must have been exercised for the agreement to mean anything.
  EXPECT_GT(winnable, 30);
  EXPECT_GT(unwinnable, 30);
}

TEST(DealSolverTest, FindsTheLineTheGreedyPlayerMisses) {
  // Two uncovered A tiles invite a pair; but with four slots the As must wait while the Bs on
  // top go, so that the B beneath them completes their group first.
  //   layer 0 (4 x 2): . B . A      layer 1 (3 x 1): B B .
  //                    . A . A
  const GameData board = Board({Layer(4, 2, "..BA..AA"), Layer(3, 1, "BB.")}, "", 4);
  EXPECT_FALSE(DealSolver::PlayGreedy(board));
  const DealSolution solution = DealSolver::Solve(board);
  ASSERT_EQ(solution.verdict, DealVerdict::Winnable);
  EXPECT_TRUE(ReplayWins(board, solution.line));
}

TEST(DealSolverTest, ProvesADeadEndByCountingWithoutSearching) {
  // Five singles in the tray leave room for two more tiles, but every face needs at least three
  // taps for its next group: the Fs, Gs and Hs on top, or the buried pairs with their covers.
  const GameData board = Board({Layer(10, 1, "AABBCCDDEE"), Layer(9, 1, "FFFGGGHHH")}, "ABCDE");
  const DealSolution solution = DealSolver::Solve(board);
  EXPECT_EQ(solution.verdict, DealVerdict::Unwinnable);
  EXPECT_EQ(solution.nodes, 1);
  EXPECT_FALSE(DealSolver::PlayGreedy(board));
  std::set<std::vector<int32_t>> lost;
  EXPECT_FALSE(PlainSearchWins(board, lost));
}

TEST(DealSolverTest, ATrayOneTileFromFullTakesOnlyTheTileThatCompletesAGroup) {
  //  tray           layers (bottom first)                        verdict     first tile (layer, cx)
  const struct {
    const char* tray;
    std::vector<std::pair<int, std::string>> layers;  // width and cells of one-row layers
    DealVerdict verdict;
    TilePlace first;
  } cases[] = {
      {"AABCDE", {{9, "BBCCDDEEA"}}, DealVerdict::Winnable, {0, 8, 0}},
      {"AABCDE", {{9, "BBCCDDEEA"}, {8, ".......F"}}, DealVerdict::Unwinnable, {}},  // the A is covered
      {"AABCDE", {{4, "BBCC"}}, DealVerdict::Unwinnable, {}},                        // no A left at all
  };
  for (const auto& c : cases) {
    std::vector<BoardData> layers;
    for (const auto& [width, cells] : c.layers) layers.push_back(Layer(width, 1, cells));
    const GameData board = Board(std::move(layers), c.tray);
    const DealSolution solution = DealSolver::Solve(board);
    EXPECT_EQ(solution.verdict, c.verdict) << c.tray << " / " << c.layers.front().second;
    if (c.verdict != DealVerdict::Winnable) continue;
    ASSERT_FALSE(solution.line.empty());
    EXPECT_EQ(solution.line.front(), c.first) << c.tray;
    EXPECT_TRUE(ReplayWins(board, solution.line));
  }
}

TEST(DealSolverTest, ABudgetThatRunsOutAnswersUnknownAndAnEmptyBoardIsWon) {
  Random::InitState(3);
  GameData board = GameResource::GetData();
  board.AddValues(50, 60);
  const DealSolution cut = DealSolver::Solve(board, 1);
  EXPECT_EQ(cut.verdict, DealVerdict::Unknown);
  EXPECT_TRUE(cut.line.empty());
  EXPECT_EQ(cut.nodes, 1);
  EXPECT_EQ(DealSolver::Solve(Board({Layer(2, 2, "....")})).verdict, DealVerdict::Winnable);
  EXPECT_EQ(DealSolver::Solve(Board({Layer(3, 1, "ABC")}, "DEFGHIJ")).verdict, DealVerdict::Unwinnable);  // tray full
}

TEST(DealSolverTest, TheSearchDrawsNothingFromTheGameRandomSource) {
  Random::InitState(5);
  const uint32_t expected = Random::Next();
  Random::InitState(5);
  const GameData board = Board({Layer(4, 2, "..BA..AA"), Layer(3, 1, "BB.")}, "", 4);
  (void)DealSolver::Solve(board);
  (void)DealSolver::PlayGreedy(board);
  EXPECT_EQ(Random::Next(), expected);
}

TEST(DealSolverTest, TheReDealRefusesDealsProvenDeadAndKeepsTheBoard) {
  // A tower of 21 tiles: one order of taps only, and with seven faces dealt at random it often
  // holds seven different faces at once before any group is complete.
  std::vector<BoardData> tower;
  for (int i = 0; i < 21; ++i) tower.push_back(Layer(1, 1, "A"));
  const GameData shape(std::move(tower));
  constexpr int32_t level = 40;
  constexpr int32_t faces = 60;
  int refused = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    GameData plain = shape.Clone();
    plain.AddValues(level, faces);
    const DealVerdict first = DealSolver::Solve(plain).verdict;

    Random::InitState(seed);
    GameData dealt = shape.Clone();
    const DealSolver::DealReport report = DealSolver::DealValues(dealt, level, faces, true);
    for (size_t l = 0; l < dealt.boardDatas.size(); ++l)
      ASSERT_EQ(dealt.boardDatas[l].board.data[0].type, Square::Type::Ruby) << "the board's tiles stay";
    EXPECT_EQ(report.verdict, DealSolver::Solve(dealt).verdict) << "seed " << seed;
    Random::InitState(seed);
    GameData unchecked = shape.Clone();
    EXPECT_EQ(DealSolver::DealValues(unchecked, level, faces, false).deals, 1);  // switched off: as AddValues
    for (size_t l = 0; l < unchecked.boardDatas.size(); ++l)
      ASSERT_EQ(unchecked.boardDatas[l].board.data[0].value, plain.boardDatas[l].board.data[0].value);
    if (first == DealVerdict::Unwinnable) {
      ++refused;
      EXPECT_GT(report.deals, 1) << "seed " << seed;
      if (report.deals < DealSolver::MaxDeals) {
        EXPECT_EQ(report.verdict, DealVerdict::Winnable) << "seed " << seed;
      }
    } else {
      EXPECT_EQ(report.deals, 1) << "seed " << seed;
      for (size_t l = 0; l < dealt.boardDatas.size(); ++l)
        EXPECT_EQ(dealt.boardDatas[l].board.data[0].value, plain.boardDatas[l].board.data[0].value);
    }
  }
  EXPECT_GT(refused, 3);  // the tower is dead often enough for the re-deal to be seen
}
