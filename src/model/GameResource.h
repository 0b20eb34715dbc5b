// The level list: authored boards in level order, and past their end a generated board
// accepted by the difficulty rule.
#pragma once

#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "model/GameData.h"

// A releasable plain singleton: Instance() is the authored list, loaded on first use through the
// source the game installs at start-up (the model reads no files); with no source the list is
// empty and every level is generated.
class GameResource final : public SingletonReleasable<GameResource> {
 public:
  std::vector<GameData> gameDatas;  // authored boards; level n plays entry n; faces are placeholders (1)

  int32_t GameDataCount() const { return static_cast<int32_t>(gameDatas.size()); }

  // The list as the installed source gives it (Instance() builds it from this).
  static GameResource Build();
  // Installs the loader of the list and drops a list loaded before, so the next Instance reads anew.
  static void SetSource(std::function<GameResource()> source);

  // A copy of the authored board for index, or a freshly generated one past the list's end.
  GameData Get(int32_t index) const;
  // Replaces the maker of the boards past the list's end (GetData when null), so tests can hand
  // out shapes of their choosing.
  static void SetGenerator(std::function<GameData()> generator);

  // A random board of 3 or 4 layers with undealt faces, accepted when its tile count divides
  // by 3, at most 15 tiles are uncovered and at least 30 are covered.
  static GameData GetData();

  static constexpr int32_t MaxUncovered = 15;
  static constexpr int32_t MinCovered = 30;

  // Tries the last GetData call needed (for the benchmark and the board tool).
  static inline int64_t lastTries = 0;
};
