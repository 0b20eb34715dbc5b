// The keys of the event bus. Their integer values are fixed: integer keys and these keys share
// one listener table, and nothing may renumber them.
#pragma once

#include <cstdint>

enum class EventKey : int32_t {
  OnApplicationPause = 0,
  OnApplicationResume = 1,
  SHUFFLE_CHANGED = 2,  // boxed int: the new shuffle stock
  OnGemChanged = 3,
  MANAGER_INIT = 4,       // no payload
  MANAGER_LOSE = 5,       // no payload
  MANAGER_REPLAY = 6,     // no payload
  MANAGER_NEXT = 7,       // no payload
  MANAGER_STARTGAME = 8,  // no payload
  MANAGER_WIN = 9,        // no payload
  MANAGER_REVIVE = 10,
  SFX_CHANGE = 11,    // boxed bool: the new effects switch
  SOUND_CHANGE = 12,  // boxed bool: the new music switch
  USE_SKILL = 13,
  ON_REWARDED_ADS_LOADED = 14,
  CHECK = 15,
  CLEAR_BOARD = 16,  // no payload: a board has flown in and nothing covers it
  STAR_BONUS = 17,
  STAR_CHANGED = 18,
  SQUARE_RUBY_REMOVED = 19,  // SetCleared (board_view/SmoothViews.h): where a set left, seconds it gave
  REVERT = 20,
  COIN_CHANGED_WIN = 21,     // no payload
  COIN_CHANGED_SPINER = 22,  // boxed int: the coins won on the wheel
  ROTATION_BLOCK = 23,
  CLICK_REMOVE_BLOCK = 24,    // no payload: a tap took a tile
  CLICK_ROTATION_BLOCK = 25,  // no payload: Hint was pressed
  LOAD_LEVEL = 26,            // GameData*: the board just built
  LEVEL_LOADING = 27,         // no payload
  TIME_CHANGED = 28,          // boxed float: clock / 100
  REVERT_CHANGED = 29,        // boxed int: the new revert stock
  HINT_CHANGED = 30,          // boxed int: the new hint stock
  ADD_STACK = 31,             // no payload
  ON_SHUFFLE = 32,            // no payload
  ON_HINT = 33,               // no payload
  ON_REVERT = 34,             // no payload
  PRAISE = 35,                // std::pair<int, Vector3>: a streak's praise (0 good, 1 great, 2 amazing) and
                              // the world point under its ribbon, where its word goes
};

inline constexpr int EventKeyCount = 36;
