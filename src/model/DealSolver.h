// Whether a dealt board can be cleared without boosters: an exact search over the order in which
// tiles are taken, under the cover and tray rules of play, and the two simple players it is compared with.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "model/GameData.h"

// A tile named by where it lies, so a line stays valid on any copy of the board.
struct TilePlace {
  int32_t layer = 0;  // 0 = bottom layer
  int32_t cx = 0;     // column in that layer's grid
  int32_t cy = 0;     // row in that layer's grid
  bool operator==(const TilePlace&) const = default;
};

enum class DealVerdict {
  Winnable,    // a winning line was found (and is in the answer)
  Unwinnable,  // every line was searched or refuted: no order of taps clears the board
  Unknown,     // the node budget ran out first, or the board is larger than the search takes
};

struct DealSolution {
  DealVerdict verdict = DealVerdict::Unknown;
  std::vector<TilePlace> line;  // with Winnable: every board tile once, in an order that clears the board
  int64_t nodes = 0;            // positions the search visited
};

class DealSolver {
 public:
  // What the game spends on a deal at level load. Over 12,000 deals of generated levels the
  // hardest needed 23,000 nodes (15 ms on a desktop core) and p99 is a few hundred (under a
  // millisecond), so this leaves a fourfold margin and stays within a few tens of milliseconds.
  static constexpr int64_t PlayNodeBudget = 100'000;
  // What the analysis tool and the benchmark allow: generous, so an unknown answer is rare.
  static constexpr int64_t DefaultNodeBudget = 4'000'000;
  static constexpr int32_t MaxTiles = 256;  // boards with more tiles answer Unknown (one warning line)
  // Deals DealValues makes before it keeps the last one. The hardest board shapes the generator
  // accepts have only 3 to 20 % of their deals winnable, but their dead deals are proven in a few
  // hundred nodes, so many deals cost little; the node total below bounds the worst case.
  static constexpr int32_t MaxDeals = 256;
  static constexpr int64_t MaxDealNodes = 4 * PlayNodeBudget;  // search nodes over all deals of one load

  // Decides the board as it stands: its layers, faces, tray contents and CountLimit. Tiles are
  // the cells with a tile and a face. The board is not changed and no random draw is made.
  static DealSolution Solve(const GameData& board, int64_t nodeBudget = DefaultNodeBudget);

  // A player with a simple rule and no boosters: complete a set in the tray, else take a face whose
  // whole set is in reach (tray and uncovered tiles), else pair up a face in the tray, else start
  // the face with the most uncovered copies; among equals the tile that uncovers the most, then
  // the first in board order. True when it clears the board.
  static bool PlayGreedy(const GameData& board);
  // A player who taps any uncovered tile, drawing from source (never the global random source).
  static bool PlayRandom(const GameData& board, RandomState& source);

  struct DealReport {
    int32_t deals = 0;                           // deals made, the first one included
    DealVerdict verdict = DealVerdict::Unknown;  // the verdict on the deal kept
    int64_t nodes = 0;                           // search nodes over every deal
  };
  // Deals faces with AddValues (level and faceCount as there). With onlyWinnable, while the search
  // proves the deal unwinnable within nodeBudget, the same board is dealt again, at most MaxDeals
  // deals and MaxDealNodes search nodes in all: the layers' tiles never change, and a deal the
  // search cannot decide is kept. Without it, one deal and no search, exactly as AddValues. When
  // every deal tried was dead, the report says so (verdict Unwinnable) and nothing is logged.
  static DealReport DealValues(GameData& board, int32_t level, int32_t faceCount, bool onlyWinnable,
                               int64_t nodeBudget = PlayNodeBudget);
};
