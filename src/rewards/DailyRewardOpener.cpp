// The calendar's own opening: after the privacy notice, once per period with a reward waiting.
#include "rewards/DailyRewardOpener.h"

#include "core/EventDispatcher.h"
#include "persistence/IPlayerPrefs.h"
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

Routine DailyRewardOpener::OpenWhenDue() {
  // The notice is accepted by a tap: looked at in the frames that follow it, the loop sleeping
  // while the notice is read.
  co_await SleepUntil{[] { return PrivacyStatement::Accepted(); }};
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
