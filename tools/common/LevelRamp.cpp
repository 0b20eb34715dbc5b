// Rating levels by the greedy player's wins, the ramp's bounds, and writing the level list.
#include "common/LevelRamp.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "common/WriteThenRename.h"
#include "core/Random.h"
#include "model/DealSolver.h"

namespace level_ramp {

// Measures a level by dealing it many times and counting the greedy player's wins, compares the
// shares of neighbouring levels, and writes boards back as JSON. Each deal first seeds the global
// random source from DealSeed, so the same index, deal and face count can be replayed. Index 2,
// deal 5 gives 3 * 1000003 + 5 = 3000014; two levels share a seed only once deal numbers reach
// 1000003.
uint64_t DealSeed(int32_t index, int32_t deal) {
  return static_cast<uint64_t>(index + 1) * 1000003ull + static_cast<uint64_t>(deal);
}

GameData DealLevel(const GameResource& list, int32_t index, int32_t deal, int32_t faceCount) {
  // Seeded before Get, because a generated level draws its shape from this source too.
  Random::InitState(DealSeed(index, deal));
  GameData board = list.Get(index);
  board.AddValues(index, faceCount);
  board.UpdateActiveSquare();
  return board;
}

GameData DealShape(const GameData& shape, int32_t index, int32_t deal, int32_t faceCount) {
  Random::InitState(DealSeed(index, deal));
  // Dealing onto a clone leaves the caller's shape as it was, ready for the next deal.
  GameData board = shape.Clone();
  board.AddValues(index, faceCount);
  board.UpdateActiveSquare();
  return board;
}

double GreedyShare(const GameResource& list, int32_t index, int32_t deals, int32_t faceCount) {
  if (deals <= 0) return 0;
  int32_t wins = 0;
  for (int32_t i = 0; i < deals; ++i) wins += DealSolver::PlayGreedy(DealLevel(list, index, i, faceCount)) ? 1 : 0;
  // The cast keeps the fraction: 37 wins in 100 deals give 0.37, where integer division would give
  // 0.
  return static_cast<double>(wins) / deals;
}

// Uses the same seeds as GreedyShare, so a run of 200 deals is the start of a run of 1000 at that
// index.
double GreedyShareOfShape(const GameData& shape, int32_t index, int32_t deals, int32_t faceCount) {
  if (deals <= 0) return 0;
  int32_t wins = 0;
  for (int32_t i = 0; i < deals; ++i) wins += DealSolver::PlayGreedy(DealShape(shape, index, i, faceCount)) ? 1 : 0;
  return static_cast<double>(wins) / deals;
}

std::string RampBreak::Describe() const {
  char text[160];
  std::snprintf(text, sizeof text, "level %d: greedy wins %.1f %% after %.1f %% (%s by %.1f points)", shown,
                100 * share, 100 * before, share < before ? "harder" : "easier", 100 * std::abs(share - before));
  return text;
}

std::vector<RampBreak> RampBreaks(const std::vector<double>& shares, int32_t firstShown) {
  std::vector<RampBreak> breaks;
  // A hair of slack so that a step of exactly the bound, which rounding may put a ulp over, holds.
  constexpr double slack = 1e-9;
  for (size_t i = 1; i < shares.size(); ++i) {
    const double step = shares[i] - shares[i - 1];
    // From 0.50 to 0.42 is a step of -0.08, past the 0.06 allowed, so it is reported; a rise from
    // 0.42 to 0.47 holds.
    if (-step > MaxHarderStep + slack || step > MaxEasierStep + slack)
      breaks.push_back({firstShown + static_cast<int32_t>(i), shares[i - 1], shares[i]});
  }
  return breaks;
}

std::string LevelJson(const GameData& board, const std::string& indent) {
  std::string out = "{\"layers\": [\n";
  for (size_t l = 0; l < board.boardDatas.size(); ++l) {
    const IArray& grid = board.boardDatas[l].board;
    out += indent + "  [";
    for (int32_t cy = 0; cy < grid.LengthY(); ++cy) {
      out += cy == 0 ? "\"" : ", \"";
      for (int32_t cx = 0; cx < grid.LengthX(); ++cx) {
        const Square* cell = grid.At(cx, cy);
        // Only the shape is kept: a tile's face is not written.
        out += cell != nullptr && cell->type == Square::Type::Ruby ? '#' : '.';
      }
      out += '"';
    }
    out += l + 1 < board.boardDatas.size() ? "],\n" : "]\n";
  }
  return out + indent + "]}";
}

bool WriteLevelList(const std::string& path, const GameResource& list) {
  return tools::WriteThenRename(path, [&](const std::string& temporary) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "{\n  \"gameDatas\": [\n";
    for (size_t i = 0; i < list.gameDatas.size(); ++i)
      out << "    " << LevelJson(list.gameDatas[i]) << (i + 1 < list.gameDatas.size() ? ",\n" : "\n");
    out << "  ]\n}\n";
    // Flushed before the state is read, so a failed write answers false and the old list is not
    // replaced.
    out.flush();
    return static_cast<bool>(out);
  });
}

}  // namespace level_ramp
