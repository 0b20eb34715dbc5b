// The generator's acceptance loop. Draws are exactly those of building whole random boards one
// after another; only the checks are ordered cheapest first and the storage is reused.
#include "model/GameResource.h"

#include "platform/Random.h"

GameData GameResource::Get(int32_t index) const {
  if (index >= 0 && index < GameDataCount()) return gameDatas[static_cast<size_t>(index)].Clone();
  return GetData();
}

GameData GameResource::GetData() {
  const int32_t layers = Random::Range(3, 5);
  GameData board;
  int64_t tries = 0;
  for (;;) {
    ++tries;
    board.BuildRandomLayers(layers);
    if (board.SquareCount() % GameData::CountPair != 0) continue;
    board.UpdateActiveSquare();
    if (board.ActiveCountUpTo(MaxUncovered) > MaxUncovered) continue;
    if (board.DeactiveCount() < MinCovered) continue;
    lastTries = tries;
    return board;
  }
}
