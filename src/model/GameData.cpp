// Cover rule, tray matching, clock, dealing and the board boosters.
#include "model/GameData.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "model/RandomLevel.h"
#include "model/ShapeFill.h"

using shape_fill::NearCells;
using shape_fill::Span;

GameData::GameData(int32_t maxLayer) {
  BuildRandomLayers(maxLayer);
  UpdateActiveSquare();
}

GameData::GameData(std::vector<BoardData> layers) : boardDatas(std::move(layers)) {}

GameData::GameData(std::vector<BoardData> layers, std::vector<SquareRef> tray, float time_)
    : boardDatas(std::move(layers)), squares(std::move(tray)) {
  SetTime(time_);
}

GameData GameData::Clone() const {
  std::vector<BoardData> layers;
  layers.reserve(boardDatas.size());
  for (const auto& layer : boardDatas) layers.push_back(layer.Clone());
  std::vector<SquareRef> tray;
  tray.reserve(squares.size());
  for (const auto& tile : squares) tray.push_back(std::make_shared<Square>(tile ? tile->Clone() : Square()));
  GameData copy(std::move(layers), std::move(tray), time);
  copy.CountLimit = CountLimit;
  return copy;
}

void GameData::BuildRandomLayers(int32_t maxLayer) {
  CountLimit = DefaultCountLimit;
  time = TimeMax;
  squares.clear();
  if (maxLayer < 0) maxLayer = 0;
  const int32_t a = Random::Range(0, 2);
  boardDatas.resize(static_cast<size_t>(maxLayer));
  for (int32_t i = 0; i < maxLayer; ++i)
    RandomLevel::CreateInto(boardDatas[static_cast<size_t>(i)].board, 8 - i, 8 - i + a);
}

// ---- Cover rule ----

void GameData::UpdateActiveSquare() {
  // Mark from above: every tile of a higher layer switches off the few lower cells within half
  // a cell of it. The same answer as testing each cell against every higher cell, in a fraction
  // of the work.
  for (auto& layer : boardDatas)
    for (auto& cell : layer.board.data) cell.Actived = true;
  for (size_t upper = 1; upper < boardDatas.size(); ++upper) {
    const IArray& top = boardDatas[upper].board;
    const int32_t ty = top.LengthY();
    for (int32_t qx = 0; qx < top.LengthX(); ++qx) {
      for (int32_t qy = 0; qy < ty; ++qy) {
        if (top.data[static_cast<size_t>(qx * ty + qy)].type != Square::Type::Ruby) continue;
        for (size_t lower = 0; lower < upper; ++lower) {
          IArray& below = boardDatas[lower].board;
          const Span xs = NearCells(qx, top.LengthX(), below.LengthX());
          const Span ys = NearCells(qy, ty, below.LengthY());
          for (int32_t px = xs.lo; px <= xs.hi; ++px)
            for (int32_t py = ys.lo; py <= ys.hi; ++py)
              below.data[static_cast<size_t>(px * below.LengthY() + py)].Actived = false;
        }
      }
    }
  }
}

std::vector<Square*> GameData::ActiveSquares() {
  std::vector<Square*> tiles;
  for (auto& layer : boardDatas)
    for (auto& cell : layer.board.data)
      if (cell.value != 0) tiles.push_back(&cell);
  return tiles;
}

int32_t GameData::SquareCount() const {
  int32_t count = 0;
  for (const auto& layer : boardDatas)
    for (const auto& cell : layer.board.data) count += cell.value != 0 ? 1 : 0;
  return count;
}

int32_t GameData::ActiveCountUpTo(int32_t limit) const {
  int32_t count = 0;
  for (const auto& layer : boardDatas)
    for (const auto& cell : layer.board.data)
      if (cell.Actived && cell.type == Square::Type::Ruby && ++count > limit) return count;
  return count;
}

int32_t GameData::ActiveCount() const { return ActiveCountUpTo(INT32_MAX); }

int32_t GameData::DeactiveCount() const {
  int32_t count = 0;
  for (const auto& layer : boardDatas)
    for (const auto& cell : layer.board.data) count += (!cell.Actived && cell.type == Square::Type::Ruby) ? 1 : 0;
  return count;
}

Vector2 GameData::BoardSizeMax() const {
  if (boardDatas.empty()) {
    Debug::LogError("[GameData] BoardSizeMax of a board without layers");
    return {};
  }
  int32_t x = boardDatas.front().board.LengthX();
  int32_t y = boardDatas.front().board.LengthY();
  for (const auto& layer : boardDatas) {
    x = std::max(x, layer.board.LengthX());
    y = std::max(y, layer.board.LengthY());
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}

// ---- Tray and clock ----

int32_t GameData::AddSquare(const Square& square, SquareRef& sx) {
  sx = std::make_shared<Square>(square.Clone());
  if (static_cast<int32_t>(squares.size()) >= CountLimit) return -1;
  for (size_t k = squares.size(); k-- > 0;) {
    if (squares[k]->value != sx->value) continue;
    squares.insert(squares.begin() + static_cast<std::ptrdiff_t>(k) + 1, sx);
    return static_cast<int32_t>(k);
  }
  squares.push_back(sx);
  return static_cast<int32_t>(squares.size()) - 1;
}

int32_t GameData::PairFace() const {
  // With several complete faces, the one whose tile comes last in the tray wins.
  int32_t face = 0;
  for (const auto& tile : squares) {
    const auto same = std::count_if(squares.begin(), squares.end(),
                                    [&](const SquareRef& other) { return other->value == tile->value; });
    if (same >= CountPair) face = tile->value;
  }
  return face;
}

std::vector<SquareRef> GameData::GetPair() const {
  const int32_t face = PairFace();
  if (face == 0) return {};
  const auto n = std::count_if(squares.begin(), squares.end(), [&](const SquareRef& t) { return t->value == face; });
  const size_t take = static_cast<size_t>(CountPair * (n / CountPair));
  std::vector<SquareRef> pair;
  for (const auto& tile : squares) {
    if (pair.size() >= take) break;
    if (tile->value == face) pair.push_back(tile);
  }
  if (pair.size() < static_cast<size_t>(CountPair)) return {};
  return pair;
}

bool GameData::Reload() {
  const std::vector<SquareRef> pair = GetPair();
  if (pair.empty()) return false;
  std::erase_if(squares,
                [&](const SquareRef& tile) { return std::find(pair.begin(), pair.end(), tile) != pair.end(); });
  return true;
}

void GameData::SetTime(float value) {
  time = value;
  EventDispatcher::Instance().Dispatch(EventKey::TIME_CHANGED, Payload(time / TimeMax));
}

TakeResult GameData::Take(Square& square) {
  TakeResult result;
  result.slot = AddSquare(square, result.tile);
  if (result.slot < 0) {
    result.tile = nullptr;
    return result;
  }
  square.Reset();
  result.cleared = GetPair();
  Reload();
  return result;
}

SettleResult GameData::Settle(std::vector<SquareRef> left) {
  SettleResult result;
  if (!left.empty()) {
    result.removed = std::move(left);
  } else {
    result.removed = GetPair();
    if (!Reload()) return result;
  }
  const float before = time;
  AddTime();
  result.timeGiven = time - before;
  return result;
}

LevelOutcome GameData::Outcome() const {
  if (IsWin()) return LevelOutcome::Won;
  if (IsLose()) return LevelOutcome::Lost;
  return LevelOutcome::Playing;
}

void GameData::AddTime() {
  if (time <= TimeMax - AddTimeValue) SetTime(time + AddTimeValue);
}

void GameData::SpendTime(float value) {
  if (time > 0) SetTime(time - value);
}

int32_t GameData::GetReview() const {
  const float x = time / TimeMax;
  if (x > 2.0f / 3.0f) return 3;
  if (x >= 1.0f / 3.0f) return 2;
  return 1;
}

// ---- Dealing faces ----

namespace {

// The repeat divisor for one entry: a draw from the level's band, then the low-level overrides.
// The band is drawn even when an override replaces it, so the draw sequence is the same.
int32_t RepeatDivisor(int32_t level) {
  int32_t b;
  if (level > 400)
    b = Random::Range(60, 1000);
  else if (level > 300)
    b = Random::Range(60, 100);
  else if (level > 200)
    b = Random::Range(40, 100);
  else if (level > 150)
    b = Random::Range(25, 100);
  else if (level > 100)
    b = Random::Range(20, 70);
  else if (level > 60)
    b = Random::Range(8, 25);
  else
    b = Random::Range(8, 20);
  if (level <= 8)
    b = 2;
  else if (level <= 13)
    b = 4;
  else if (level <= 20)
    b = 5;
  else if (level <= 30)
    b = 6;
  return b;
}

}  // namespace

std::vector<int32_t> GameData::GetRandoms(int32_t count, int32_t level, int32_t faceCount) {
  const int32_t highCap = level <= 2 ? 3 : 2;
  const int32_t faces = std::max(faceCount - 1, 0);  // faces 1 .. faceCount-1
  std::vector<int32_t> uses(static_cast<size_t>(std::max(faceCount, 2)), 0);
  int32_t saturated = 0;  // faces already in the list highCap times: no draw can take them again
  bool warned = false;

  std::vector<int32_t> list;
  list.reserve(static_cast<size_t>(std::max(count, 0)));
  int32_t f = Random::Range(1, faceCount);
  for (int32_t entry = 0; entry < count; ++entry) {
    const int32_t b = RepeatDivisor(level);
    for (;;) {
      if (saturated >= faces) {
        // Every face is in the list as often as any draw allows: the rule can never accept
        // again, so take the current face rather than loop for ever.
        if (!warned) {
          Debug::LogWarning(Debug::Format(
              "[GameData] The skin has too few faces ({0}) for {1} groups; faces repeat more than the level allows",
              {Debug::Str(faces), Debug::Str(count)}));
          warned = true;
        }
        break;
      }
      const int32_t used = f >= 0 && f < static_cast<int32_t>(uses.size()) ? uses[static_cast<size_t>(f)] : 0;
      const int32_t r = Random::Range(1, b);
      const int32_t cap = r == 1 ? highCap : 1;
      if (used < cap) break;
      f = Random::Range(1, faceCount);
    }
    list.push_back(f);
    if (f >= 0 && f < static_cast<int32_t>(uses.size()) && ++uses[static_cast<size_t>(f)] == highCap) ++saturated;
  }
  return list;
}

void GameData::AddValues(int32_t level, int32_t faceCount) {
  std::vector<Square*> cells;
  for (auto& layer : boardDatas)
    for (auto& cell : layer.board.data)
      if (cell.type == Square::Type::Ruby) cells.push_back(&cell);
  const std::vector<int32_t> faces = GetRandoms(SquareCount() / CountPair + 1, level, faceCount);

  size_t face = 0;
  while (!cells.empty()) {
    if (face >= faces.size()) {
      Debug::LogError(
          Debug::Format("[GameData] {0} tiles carry no face before dealing; left undealt", {Debug::Str(cells.size())}));
      return;
    }
    for (int32_t n = 0; n < CountPair && !cells.empty(); ++n) {
      const auto pick = static_cast<size_t>(Random::Range(0, static_cast<int32_t>(cells.size())));
      cells[pick]->value = faces[face];
      cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    ++face;
  }
}

// ---- Board boosters ----

std::vector<Square*> GameData::GetHintSquares() {
  std::vector<Square*> tiles = ActiveSquares();
  std::vector<Square*> hint;
  if (squares.empty()) {
    if (tiles.empty()) {
      Debug::LogError("[GameData] Hint on an empty board");
      return hint;
    }
    Square* first = tiles[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(tiles.size())))];
    hint.push_back(first);
    for (Square* tile : tiles) {
      if (hint.size() >= static_cast<size_t>(CountPair)) break;
      if (tile != first && tile->value == first->value) hint.push_back(tile);
    }
    return hint;
  }

  int32_t pairFace = 0;
  for (const auto& tile : squares) {
    const auto same = std::count_if(squares.begin(), squares.end(),
                                    [&](const SquareRef& other) { return other->value == tile->value; });
    if (same == 2) pairFace = tile->value;
  }
  if (pairFace != 0) {
    for (Square* tile : tiles)
      if (tile->value == pairFace) return {tile};
    return hint;
  }

  if (static_cast<int32_t>(squares.size()) > CountLimit - 2) return hint;
  const int32_t face = squares.back()->value;
  for (Square* tile : tiles) {
    if (hint.size() >= 2) break;
    if (tile->value == face) hint.push_back(tile);
  }
  return hint;
}

std::vector<Square*> GameData::RubyTiles() {
  std::vector<Square*> tiles;
  for (auto& layer : boardDatas)
    for (auto& cell : layer.board.data)
      if (cell.type == Square::Type::Ruby && cell.value != 0) tiles.push_back(&cell);
  return tiles;
}

void GameData::ShuffleList(std::vector<Square*>& ts) {
  const int32_t n = static_cast<int32_t>(ts.size());
  for (int32_t i = 0; i + 1 < n; ++i) {
    const int32_t j = Random::Range(i, n);
    Square& a = *ts[static_cast<size_t>(i)];
    Square& b = *ts[static_cast<size_t>(j)];
    std::swap(a.index, b.index);
    std::swap(a.value, b.value);
    std::swap(a.type, b.type);
  }
}

void GameData::Shuffle() {
  std::vector<Square*> tiles = RubyTiles();
  ShuffleList(tiles);
}
