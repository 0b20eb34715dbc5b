// Opens the daily reward calendar on its own at the first start of a day that has a reward to
// claim, once the privacy notice has been accepted; on a player's very first start, only after
// the first win. Later starts that day leave it closed (it is one tap away on the pause screen).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class DailyRewardOpener final : public Component {
 public:
  static constexpr const char* DAILY_REWARD_OPENED = "DAILY_REWARD_OPENED";  // the period it last opened in
  static constexpr float Delay = 0.6f;  // real seconds between the notice (or the start) and the calendar

  DailyRewardOpener() = default;
  DailyRewardOpener(const DailyRewardOpener& other) = default;

  // The calendar is due: a reward waits in a period the calendar has not opened in by itself.
  static bool Due();
  // The player may be greeted by the calendar: a returning start (the notice was answered before
  // this run), or a level has been won.
  static bool Welcomed(bool returning);
  // The scene's opener is about to put the calendar up by itself (the notice answered, the player
  // welcomed, the calendar due, the opening not yet done): what would be shown on the board now
  // would be covered in a moment, so it waits. False without an opener in the scene.
  static bool AboutToOpen();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine OpenWhenDue();
  bool returning = false;  // the notice was answered before this run (read at Start)
  bool finished = false;   // the opening routine has opened the calendar or given up

  static inline Handle<DailyRewardOpener> instance;  // the scene's opener, set at Start
};
