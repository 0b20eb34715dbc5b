// The small classes the game keeps as stored objects besides the board: the best stars per
// level, a list of boards, and one quest's progress. Their fields are a stored format.
#pragma once

#include <cstdint>
#include <vector>

#include "model/GameData.h"

// Best star value per level: a list of level/value pairs, looked up by level.
class ReviewData {
 public:
  struct Data {
    int32_t value = 0;  // star value, 1 to 3
    int32_t level = 0;  // 0-based level index
  };

  std::vector<Data> datas;  // one entry per reviewed level, in the order they were first set

  bool ContainsKey(int32_t level) const;
  // The value of the first pair with that level, or -1 when there is none.
  int32_t Item(int32_t level) const;
  // Changes the first pair with that level, or appends a new pair.
  void SetItem(int32_t level, int32_t value);
};

// A list of boards (the level list screen's data); nothing in the game writes it.
class DataLevel {
 public:
  std::vector<GameData> gameDatas;  // the boards, in list order
};

// One quest's stored progress, under "Achievement_{name}".
struct QuestProgress {
  int32_t Progress = 0;  // progress counter of the quest
  int32_t Level = 1;     // current step of the quest, 1-based
};
