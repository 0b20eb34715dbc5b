// How hard a level is as the tools measure it (the share of deals the deal search's greedy player
// wins), the bounds a run of levels must keep so the player meets no cliff and no dip, and the
// authored level list written back in its asset's layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/GameResource.h"

namespace level_ramp {

// From one level to the next the greedy player may win at most this much less often (a cliff)
// or more often (a dip), as shares of its deals.
inline constexpr double MaxHarderStep = 0.06;
inline constexpr double MaxEasierStep = 0.05;

// The seed of deal i of the level at index: apart from every other level's, since generated
// levels with the same seed would otherwise all share one board shape.
uint64_t DealSeed(int32_t index, int32_t deal);

// Deal `deal` of the level at index, as the game deals it: the level's board (authored or
// generated), then its faces for that level; cover flags computed. Seeds the global random source.
GameData DealLevel(const GameResource& list, int32_t index, int32_t deal, int32_t faceCount);

// The same for a given shape played at level index.
GameData DealShape(const GameData& shape, int32_t index, int32_t deal, int32_t faceCount);

// The share of deals 0 .. deals-1 of the level at index that the greedy player wins.
double GreedyShare(const GameResource& list, int32_t index, int32_t deals, int32_t faceCount);
double GreedyShareOfShape(const GameData& shape, int32_t index, int32_t deals, int32_t faceCount);

// One step of a curve that breaks the bounds: the level (as shown, 1-based) and the shares of it
// and of the level before it.
struct RampBreak {
  int32_t shown = 0;
  double before = 0;
  double share = 0;
  std::string Describe() const;
};

// The steps of shares (consecutive levels, the first shown as firstShown) that break the bounds.
std::vector<RampBreak> RampBreaks(const std::vector<double>& shares, int32_t firstShown);

// One authored board in the list's JSON: {"layers": [[rows of the bottom layer], ...]}, each
// layer's rows on one line, "#" a tile and "." an empty cell.
std::string LevelJson(const GameData& board, const std::string& indent = "    ");

// The whole list at path, in the asset's layout; written beside it and renamed over it, so a
// failed write leaves the old list. False when it could not be written.
bool WriteLevelList(const std::string& path, const GameResource& list);

}  // namespace level_ramp
