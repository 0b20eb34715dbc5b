// The one global state of the game, and the six phases every manager receives.
#pragma once

#include <cstdint>

enum class GameState : int32_t {
  None = 0,     // nothing running (start-up, or a reload in progress)
  Playing = 1,  // a level is in play: taps reach the board
  Win = 2,      // the board was cleared
  Lose = 3,     // the tray filled up
};
