// The generator's acceptance loop. Draws are exactly those of building whole random boards one
// after another; only the checks are ordered cheapest first and the storage is reused.
#include "model/GameResource.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "core/Random.h"
#include "model/ShapeFill.h"

namespace {

struct LoadedList {
  std::function<GameResource()> source;
  std::unique_ptr<GameResource> list;  // null until the first Instance after SetSource
};

LoadedList& Loaded() {
  static LoadedList loaded;
  return loaded;
}

}  // namespace

const GameResource& GameResource::Instance() {
  LoadedList& loaded = Loaded();
  if (loaded.list == nullptr)
    loaded.list = std::make_unique<GameResource>(loaded.source ? loaded.source() : GameResource{});
  return *loaded.list;
}

void GameResource::SetSource(std::function<GameResource()> source) {
  Loaded().source = std::move(source);
  Loaded().list.reset();
}

GameData GameResource::Get(int32_t index) const {
  if (index >= 0 && index < GameDataCount()) return gameDatas[static_cast<size_t>(index)].Clone();
  return GetData();
}

namespace {

// A trial layer: one bit per cell, a column per word, so that a try costs little more than its
// draws. Most tries are rejected; only the accepted one becomes a real board.
struct TrialLayer {
  static constexpr int32_t MaxSide = 16;
  int32_t x = 0;
  int32_t y = 0;
  std::array<uint32_t, MaxSide> cols{};     // bit cy of cols[cx]: a tile at (cx, cy)
  std::array<uint32_t, MaxSide> covered{};  // bit cy of covered[cx]: a higher tile lies within half a cell

  int32_t LengthX() const { return x; }
  int32_t LengthY() const { return y; }
  // Columns cx .. cx+3 from the block's 16-bit lanes.
  void PutBlock(int32_t cx, int32_t lo, int32_t, uint64_t block) {
    for (int32_t c = 0; c < shape_fill::LanesPerWord && cx + c < x; ++c)
      cols[static_cast<size_t>(cx + c)] |= static_cast<uint32_t>((block >> (shape_fill::LaneBits * c)) & 0xFFFFu) << lo;
  }
  // Whole columns at once: a mirrored column is the bit-reversed word shifted down. A column that
  // copies itself goes row by row, as a whole board would.
  void CopyRows(int32_t cx, int32_t sx, int32_t lo, int32_t hi, bool flip) {
    uint32_t& col = cols[static_cast<size_t>(cx)];
    if (sx == cx && flip && ReadsOwnWrites(lo, hi)) {
      for (int32_t cy = lo; cy < hi; ++cy) {
        const uint32_t bit = (col >> (y - 1 - cy)) & 1u;
        col = (col & ~(1u << cy)) | (bit << cy);
      }
      return;
    }
    const uint32_t src = cols[static_cast<size_t>(sx)];
    const uint32_t from = flip ? Reverse(src) >> (32 - y) : src;
    const uint32_t mask = ((1u << hi) - 1u) & ~((1u << lo) - 1u);
    col = (col & ~mask) | (from & mask);
  }
  // Whether a mirrored copy of a column onto itself reads a row it wrote earlier in the same call:
  // some cy in [lo, hi) with lo <= y-1-cy < cy.
  bool ReadsOwnWrites(int32_t lo, int32_t hi) const {
    const int32_t first = lo > (y + 1) / 2 ? lo : (y + 1) / 2;
    const int32_t last = hi - 1 < y - 1 - lo ? hi - 1 : y - 1 - lo;
    return first <= last;
  }
  static uint32_t Reverse(uint32_t v) {
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    return (v >> 16) | (v << 16);
  }
  // The draws of RandomLevel::CreateInto: a shape choice, then its cells, again while empty. Only
  // the drawn region is filled; Complete adds the copies, which draw nothing. Answers the tiles
  // of the whole shape: its drawn cells times the copies of each.
  int32_t Create(RandomState& source, int32_t sizeX, int32_t sizeY) {
    x = sizeX;
    y = sizeY;
    for (;;) {
      shape = static_cast<RandomLevel::Shape>(source.Range(0, 5));
      cols.fill(0);
      const int32_t drawn = shape_fill::Draw(*this, source, shape);
      if (drawn != 0) return drawn * shape_fill::CopiesPerDrawnCell(shape);
    }
  }
  void Complete() { shape_fill::Copy(*this, shape); }

  RandomLevel::Shape shape = RandomLevel::Shape::S22;  // the last drawn shape
};

// Whether the trial boards can stand for real ones: every layer fillable, no side past MaxSide,
// and each layer no larger than the one below (the cover spans are then plain offsets).
constexpr int32_t MaxTrialLayers = 4;

bool TrialFits(int32_t layers) {
  if (layers < 1 || layers > MaxTrialLayers) return false;
  for (int32_t i = 0; i < layers; ++i)
    if (!shape_fill::CanFill(8 - i, 8 - i) || 9 - i > TrialLayer::MaxSide) return false;
  return true;
}

// Uncovered tiles. When the lower grid is D cells longer, NearCells(c) is [c + D/2 rounded down,
// c + (D+1)/2 rounded down], inside the grid, so a whole column of the upper layer covers two
// shifted copies of itself in two columns below.
int32_t Uncovered(std::span<TrialLayer> t) {
  for (auto& layer : t) layer.covered.fill(0);
  for (size_t upper = 1; upper < t.size(); ++upper) {
    const TrialLayer& top = t[upper];
    for (size_t lower = 0; lower < upper; ++lower) {
      TrialLayer& below = t[lower];
      const int32_t lox = shape_fill::FloorDiv2(below.x - top.x);
      const int32_t hix = shape_fill::FloorDiv2(below.x - top.x + 1);
      const int32_t loy = shape_fill::FloorDiv2(below.y - top.y);
      const int32_t hiy = shape_fill::FloorDiv2(below.y - top.y + 1);
      for (int32_t qx = 0; qx < top.x; ++qx) {
        const uint32_t m = top.cols[static_cast<size_t>(qx)];
        const uint32_t spread = (m << loy) | (m << hiy);
        below.covered[static_cast<size_t>(qx + lox)] |= spread;
        below.covered[static_cast<size_t>(qx + hix)] |= spread;
      }
    }
  }
  int32_t count = 0;
  for (const auto& layer : t)
    for (int32_t cx = 0; cx < layer.x; ++cx)
      count +=
          shape_fill::BitCount(uint64_t{layer.cols[static_cast<size_t>(cx)] & ~layer.covered[static_cast<size_t>(cx)]});
  return count;
}

GameData FromTrial(std::span<const TrialLayer> t) {
  std::vector<BoardData> layers;
  layers.reserve(t.size());
  for (const auto& trial : t) {
    IArray grid(trial.x, trial.y);
    for (int32_t cx = 0; cx < trial.x; ++cx) {
      for (int32_t cy = 0; cy < trial.y; ++cy) {
        if (((trial.cols[static_cast<size_t>(cx)] >> cy) & 1u) == 0) continue;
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

// The acceptance loop on trial boards. A local copy of the random source, handed back at the end:
// the same draws, kept in registers.
GameData GetDataOnTrials(int32_t layers) {
  std::array<TrialLayer, MaxTrialLayers> storage{};
  const std::span<TrialLayer> trial(storage.data(), static_cast<size_t>(layers));
  RandomState source = Random::GetState();
  int64_t tries = 0;
  for (;;) {
    ++tries;
    // The draws of GameData::BuildRandomLayers: the height choice, then each layer upwards.
    const int32_t a = source.Range(0, 2);
    int32_t total = 0;
    for (int32_t i = 0; i < layers; ++i) total += trial[static_cast<size_t>(i)].Create(source, 8 - i, 8 - i + a);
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

}  // namespace

GameData GameResource::GetData() {
  const int32_t layers = Random::Range(3, 5);
  if (!TrialFits(layers)) return GetDataOnWholeBoards(layers);
  return GetDataOnTrials(layers);
}
