// The game's fixed numbers in one place: coin amounts and costs, the wheel's daily video limit,
// the popup timing, the leaderboard ids of the build and the corners of the main camera's view.
#pragma once

#include <string>

#include "platform/Vector.h"

class Constants {
 public:
  static constexpr int CoinFree = 50;           // coins of a free gift
  static constexpr int DeleteCost = 1000;       // coins for a remove-block booster
  static constexpr int RevertCost = 300;        // coins for a Revert booster
  static constexpr int WinBonus = 100;          // coins of a three-star win
  static constexpr int WinBonus2 = 80;          // coins of a two-star win
  static constexpr int WinBonus1 = 50;          // coins of a one-star win
  static constexpr int RotationCost = 500;      // coins for a Hint booster
  static constexpr int WatchVideoMax = 10;      // videos a player may watch at the prize wheel per day
  static constexpr float TimeShowPopup = 0.3f;  // seconds a popup takes to come in

  // The leaderboard ids of the build (config.json); "" when not configured.
  static const std::string& LeaderboardLevel();
  static const std::string& LeaderboardStars();

  // World positions of the main camera's lower left and upper right view corners; the origin
  // when the scene has no main camera.
  static Vector3 BottomLeft();
  static Vector3 UpRight();
};
