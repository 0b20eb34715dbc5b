// The generator's acceptance loop. Draws are exactly those of building whole random boards one
// after another; only the checks are ordered cheapest first and the storage is reused.
#include "model/GameResource.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/Random.h"
#include "model/ShapeFill.h"

namespace {

std::function<GameResource()>& Source() {
  static std::function<GameResource()> source;
  return source;
}

std::function<GameData()>& Generator() {
  static std::function<GameData()> generator;
  return generator;
}

}  // namespace

GameResource GameResource::Build() { return Source() ? Source()() : GameResource{}; }

void GameResource::SetSource(std::function<GameResource()> source) {
  Source() = std::move(source);
  ReleaseInstance();
}

GameData GameResource::Get(int32_t index) const {
  if (index >= 0 && index < GameDataCount()) return gameDatas[static_cast<size_t>(index)].Clone();
  return Generator() ? Generator()() : GetData();
}

void GameResource::SetGenerator(std::function<GameData()> generator) { Generator() = std::move(generator); }

namespace {

using shape_fill::LaneBoard;

// A trial layer: one bit per cell in a LaneBoard, so that a try costs little more than its draws.
// Most tries are rejected; only the accepted one becomes a real board.
struct TrialLayer {
  int32_t x = 0;
  int32_t y = 0;
  uint64_t drawn = 0;                                  // the drawn region, columns 0-3 as lanes
  LaneBoard tiles = 0;                                 // the whole shape, after Complete
  RandomLevel::Shape shape = RandomLevel::Shape::S22;  // the last drawn shape

  int32_t LengthX() const { return x; }
  int32_t LengthY() const { return y; }
  // A trial layer has at most four drawn columns and 16 rows (TrialFits): one block, at column 0.
  void PutBlock(int32_t, int32_t lo, int32_t, uint64_t block) { drawn |= block << lo; }

  // The draws of RandomLevel::CreateInto: a shape choice, then its cells, again while empty. Only
  // the drawn region is filled; Complete adds the copies, which draw nothing. Answers the tiles
  // of the whole shape: its drawn cells times the copies of each.
  int32_t Create(RandomState& source, int32_t sizeX, int32_t sizeY) {
    x = sizeX;
    y = sizeY;
    for (;;) {
      shape = static_cast<RandomLevel::Shape>(source.Range(0, 5));
      drawn = 0;
      const int32_t count = shape_fill::Draw(*this, source, shape);
      if (count != 0) return count * shape_fill::CopiesPerDrawnCell(shape);
    }
  }
  void Complete() { tiles = shape_fill::CompleteLanes(drawn, x, y, shape); }
};

// Whether the trial boards can stand for real ones: every layer fillable and within a LaneBoard,
// each one column and one row smaller than the one below (so the cover spans are plain offsets).
constexpr int32_t MaxTrialLayers = 4;

bool TrialFits(int32_t layers) {
  if (layers < 1 || layers > MaxTrialLayers) return false;
  for (int32_t i = 0; i < layers; ++i)
    if (!shape_fill::CanFill(8 - i, 8 - i) || 8 - i > 2 * shape_fill::LanesPerWord || 9 - i > shape_fill::LaneBits)
      return false;
  return true;
}

// Uncovered tiles, without an early way out: one more layer costs less than the branch. A layer
// d places higher is d columns and d rows smaller, so NearCells(c) is [c + d/2 rounded down,
// c + (d+1)/2 rounded down]: the higher board covers two shifted copies of itself, each spread
// over two rows. A row shift stays inside its lane: no higher layer has more than 8 rows.
template <size_t Layers>
int32_t Uncovered(const std::array<TrialLayer, Layers>& t) {
  int32_t count = 0;
  for (size_t lower = 0; lower < Layers; ++lower) {
    LaneBoard covered = 0;
    for (size_t upper = lower + 1; upper < Layers; ++upper) {
      const size_t d = upper - lower;
      const LaneBoard top = t[upper].tiles;
      const LaneBoard spread = (top << (d / 2)) | (top << ((d + 1) / 2));
      covered |= (spread << (shape_fill::LaneBits * (d / 2))) | (spread << (shape_fill::LaneBits * ((d + 1) / 2)));
    }
    count += shape_fill::BitCount(t[lower].tiles & ~covered);
  }
  return count;
}

template <size_t Layers>
GameData FromTrial(const std::array<TrialLayer, Layers>& t) {
  std::vector<BoardData> layers;
  layers.reserve(Layers);
  for (const auto& trial : t) {
    IArray grid(trial.x, trial.y);
    for (int32_t cx = 0; cx < trial.x; ++cx) {
      for (int32_t cy = 0; cy < trial.y; ++cy) {
        if (((trial.tiles >> (shape_fill::LaneBits * cx + cy)) & 1u) == 0) continue;
        Square& cell = grid.data[static_cast<size_t>(grid.Index(cx, cy))];
        cell.value = 1;
        cell.type = Square::Type::Ruby;
      }
    }
    layers.emplace_back(std::move(grid));
  }
  GameData board(std::move(layers));
  board.UpdateActiveSquare();
  return board;
}

// The plain loop on whole boards, for layer counts the trial boards do not cover.
GameData GetDataOnWholeBoards(int32_t layers) {
  GameData board;
  int64_t tries = 0;
  for (;;) {
    ++tries;
    board.BuildRandomLayers(layers);
    if (board.SquareCount() % GameData::CountPair != 0) continue;
    board.UpdateActiveSquare();
    if (board.ActiveCountUpTo(GameResource::MaxUncovered) > GameResource::MaxUncovered) continue;
    if (board.DeactiveCount() < GameResource::MinCovered) continue;
    GameResource::lastTries = tries;
    return board;
  }
}

// The acceptance loop on trial boards, for a fixed number of layers so that the cover loops unroll
// into plain shifts. A local copy of the random source, handed back at the end: the same draws,
// kept in registers.
template <size_t Layers>
GameData GetDataOnTrials() {
  std::array<TrialLayer, Layers> trial{};
  RandomState source = Random::GetState();
  int64_t tries = 0;
  for (;;) {
    ++tries;
    // The draws of GameData::BuildRandomLayers: the height choice, then each layer upwards.
    const int32_t a = source.Range(0, 2);
    int32_t total = 0;
    for (size_t i = 0; i < Layers; ++i) {
      const auto side = 8 - static_cast<int32_t>(i);
      total += trial[i].Create(source, side, side + a);
    }
    // Two tries in three fail on the count alone, before any copy is made.
    if (total % GameData::CountPair != 0) continue;
    for (TrialLayer& layer : trial) layer.Complete();
    const int32_t uncovered = Uncovered(trial);
    if (uncovered > GameResource::MaxUncovered || total - uncovered < GameResource::MinCovered) continue;
    Random::SetState(source);
    GameResource::lastTries = tries;
    return FromTrial(trial);
  }
}

GameData GetDataOnTrials(int32_t layers) {
  switch (layers) {
    case 1:
      return GetDataOnTrials<1>();
    case 2:
      return GetDataOnTrials<2>();
    case 3:
      return GetDataOnTrials<3>();
    default:
      return GetDataOnTrials<MaxTrialLayers>();
  }
}

}  // namespace

GameData GameResource::GetData() {
  const int32_t layers = Random::Range(3, 5);
  if (!TrialFits(layers)) return GetDataOnWholeBoards(layers);
  return GetDataOnTrials(layers);
}
