// The calendar's own opening: after the privacy notice, once per period with a reward waiting,
// and never before a new player's first win.
#include "rewards/DailyRewardOpener.h"

#include "core/EventDispatcher.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "rewards/DailyRewards.h"
#include "screen_stack/StackUI.h"
#include "screens/DailyRewardUI.h"
#include "screens/PrivacyStatement.h"

bool DailyRewardOpener::Due() {
  const DailyRewards* calendar = DailyRewards::Instance();
  if (calendar == nullptr || calendar->ActiveReward() == nullptr) return false;
  return IPlayerPrefs::GetString(DAILY_REWARD_OPENED) != calendar->PeriodStart().ToRoundTripString();
}

void DailyRewardOpener::Start() { StartCoroutine(OpenWhenDue()); }

bool DailyRewardOpener::Welcomed(bool returning) { return returning || Zelto::Settings::LevelMax() > 0; }

Routine DailyRewardOpener::OpenWhenDue() {
  // A start with the notice still to answer is a first start: that player's first minute is the
  // board alone, so the calendar waits for the first win, and for the win screen to close.
  const bool returning = PrivacyStatement::Accepted();
  // The notice is accepted by a tap: looked at in the frames that follow it, the loop sleeping
  // while the notice is read.
  co_await SleepUntil{[] { return PrivacyStatement::Accepted(); }};
  if (!Welcomed(returning)) {
    co_await SleepUntil{[returning] { return Welcomed(returning); }};
    co_await StackUI::UntilNoScreen();
  }
  co_await WaitForSecondsRealtime{Delay};
  StackUI* stack = StackUI::Instance();
  if (stack == nullptr || !Due()) co_return;
  const DailyRewards* calendar = DailyRewards::Instance();
  IPlayerPrefs::SetString(DAILY_REWARD_OPENED, calendar->PeriodStart().ToRoundTripString());
  stack->Show<DailyRewardUI>({}, false, true);
  // The tutorial's tip of a new level may have come up just before the calendar covered it: once
  // the calendar is gone, the board is announced again so the tip shows.
  co_await StackUI::UntilNoScreen();
  EventDispatcher::Instance().Dispatch(EventKey::CLEAR_BOARD);
}
