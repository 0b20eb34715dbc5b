// The calendar's own opening: after the privacy notice, once per period with a reward waiting,
// and never before a new player's first win.
#include "rewards/DailyRewardOpener.h"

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

void DailyRewardOpener::Start() {
  instance = this;
  // A start with the notice still to answer is a first start: that player's first minute is the
  // board alone, so the calendar waits for the first win, and for the win screen to close.
  returning = PrivacyStatement::Accepted();
  StartCoroutine(OpenWhenDue());
}

void DailyRewardOpener::OnDestroy() {
  if (instance.Get() == this) instance = {};
}

bool DailyRewardOpener::AboutToOpen() {
  const DailyRewardOpener* opener = instance.Get();
  if (opener == nullptr || opener->finished || !opener->isActiveAndEnabled()) return false;
  return PrivacyStatement::Accepted() && Welcomed(opener->returning) && Due();
}

bool DailyRewardOpener::Welcomed(bool returning) { return returning || Zelto::Settings::LevelMax() > 0; }

Routine DailyRewardOpener::OpenWhenDue() {
  // The notice is accepted by a tap: looked at in the frames that follow it, the loop sleeping
  // while the notice is read.
  co_await SleepUntil{[] { return PrivacyStatement::Accepted(); }};
  if (!Welcomed(returning)) {
    co_await SleepUntil{[this] { return Welcomed(returning); }};
    co_await StackUI::UntilNoScreen();
  }
  co_await WaitForSecondsRealtime{Delay};
  // Whatever happens next, the opener has had its turn: a board held back for it waits no
  // more for it, only for the calendar while it is open.
  finished = true;
  StackUI* stack = StackUI::TryInstance();
  if (stack == nullptr || !Due()) co_return;
  const DailyRewards* calendar = DailyRewards::Instance();
  IPlayerPrefs::SetString(DAILY_REWARD_OPENED, calendar->PeriodStart().ToRoundTripString());
  stack->Show<DailyRewardUI>({}, false, true);
}
