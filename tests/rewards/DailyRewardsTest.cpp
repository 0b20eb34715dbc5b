// The daily calendar on a test clock and a real store: its 24-hour periods, claims and their
// payout, the start of a new cycle, a stored start that is not a date-time, a clock set back,
// the countdown text, the authored calendar's reader and a missing asset.
#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardView.h"
#include "rewards/DailyRewards.h"
#include "support/TestHarness.h"

namespace {

using namespace rewards_test;
using Zelto::Settings;

// A calendar of days coin rewards paying 10, 20, 30, ... coins; Initialize is the run's start.
std::shared_ptr<DailyRewards> StartRun(int days) {
  std::string list;
  for (int i = 0; i < days; ++i)
    list += (i ? "," : "") + std::string("{\"kind\":\"Coin\",\"coin\":") + std::to_string(10 * (i + 1)) + "}";
  std::shared_ptr<DailyRewards> calendar = DailyRewards::Parse("{\"dailyRewards\":[" + list + "]}");
  calendar->Initialize();
  return calendar;
}

int ActiveIndex(const DailyRewards& calendar) {
  const DailyReward* active = calendar.ActiveReward();
  return active != nullptr ? active->Index : -1;
}

using DailyRewardsTest = RewardsTest;

}  // namespace

TEST_F(DailyRewardsTest, TheFirstRunStoresItsStartAndCountsDownADay) {
  std::shared_ptr<DailyRewards> calendar = StartRun(7);
  EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), "2027-01-03T21:00:00.0000000+01:00");
  EXPECT_EQ(calendar->DayOffset(), 0);
  EXPECT_TRUE(calendar->dailyRewards[0]->Active());
  EXPECT_EQ(calendar->dailyRewards[2]->Key(), "DAILY_REWARD2");
  clock.AdvanceSeconds(0.25);
  EXPECT_EQ(TimeSpanText(calendar->TimeOffset()), "23:59:59.7500000");
}

TEST_F(DailyRewardsTest, PeriodsAreWhole24HourSpansFromTheStart) {
  std::shared_ptr<DailyRewards> calendar = StartRun(7);
  struct Case {
    double hours;   // since the stored start
    int dayOffset;  // the period
    int active;     // the reward that can be claimed, -1 none
  };
  //  hours                   period  active
  const Case cases[] = {
      {0, 0, 0},     {23 + 59.0 / 60, 0, 0}, {24, 1, 1}, {47.99, 1, 1}, {6 * 24 + 3, 6, 6},
      {-23, 0, 0},    // a clock set back less than a day still reads the first period
      {-30, -1, -1},  // further back: no period, no reward
  };
  for (const Case& c : cases) {
    At(c.hours);
    EXPECT_EQ(calendar->DayOffset(), c.dayOffset) << c.hours << " h";
    EXPECT_EQ(ActiveIndex(*calendar), c.active) << c.hours << " h";
    // The row a screen shows as claimable is the calendar's, and no other.
    for (const auto& reward : calendar->dailyRewards)
      EXPECT_EQ(reward->Active(), reward->Index == c.active) << c.hours << " h, reward " << reward->Index;
  }
}

TEST_F(DailyRewardsTest, AClaimPaysItsCoinsOnceAndOnlyInItsPeriod) {
  std::shared_ptr<DailyRewards> calendar = StartRun(7);
  ASSERT_EQ(Settings::Shuffle(), 3);
  EXPECT_FALSE(calendar->dailyRewards[1]->Get());  // tomorrow's
  EXPECT_TRUE(calendar->dailyRewards[0]->Get());
  EXPECT_EQ(IPlayerPrefs::GetInt("DAILY_REWARD0"), 1);
  EXPECT_EQ(Settings::Shuffle(), 13);
  EXPECT_FALSE(calendar->dailyRewards[0]->Get());
  EXPECT_EQ(Settings::Shuffle(), 13);
  EXPECT_EQ(calendar->ActiveReward(), nullptr);

  // The next day, in a new run: day 2 pays, and the claimed day 1 stays claimed.
  At(25);
  std::shared_ptr<DailyRewards> tomorrow = StartRun(7);
  EXPECT_TRUE(tomorrow->dailyRewards[0]->GotReward());
  EXPECT_TRUE(tomorrow->dailyRewards[1]->Get());
  EXPECT_EQ(Settings::Shuffle(), 33);
}

TEST_F(DailyRewardsTest, TheLastRewardKeepsItsWholePeriodAndTheCycleStartsOverAfterIt) {
  StartRun(7);
  // A run during the last reward's period: it can still be claimed.
  At(6 * 24 + 1);
  std::shared_ptr<DailyRewards> lastDay = StartRun(7);
  EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), start.ToRoundTripString());
  EXPECT_TRUE(lastDay->dailyRewards[6]->Get());
  EXPECT_EQ(Settings::Shuffle(), 73);

  // Once that period is over, the next run starts a new cycle and stores its start at once.
  At(7 * 24);
  std::shared_ptr<DailyRewards> next = StartRun(7);
  EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), clock.Now().ToRoundTripString());
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(IPlayerPrefs::HasKey("DAILY_REWARD" + std::to_string(i))) << i;
  At(7 * 24 + 5);
  EXPECT_EQ(next->DayOffset(), 0);
  EXPECT_TRUE(next->dailyRewards[0]->Get());
}

TEST_F(DailyRewardsTest, AOneRewardCalendarPaysOncePerDay) {
  EXPECT_TRUE(StartRun(1)->dailyRewards[0]->Get());
  At(10);
  EXPECT_FALSE(StartRun(1)->dailyRewards[0]->Get());
  At(24);
  EXPECT_TRUE(StartRun(1)->dailyRewards[0]->Get());
  EXPECT_EQ(Settings::Shuffle(), 23);
}

TEST_F(DailyRewardsTest, AStoredStartThatIsNotADateTimeStartsANewCycleWithOneWarning) {
  IPlayerPrefs::SetString(DailyRewards::FIRST_DAY, "the third of January");
  IPlayerPrefs::SetInt("DAILY_REWARD0", 1);
  ScopedLogCapture log;
  std::shared_ptr<DailyRewards> calendar = StartRun(7);
  At(1);
  EXPECT_EQ(calendar->DayOffset(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), start.ToRoundTripString());
}

TEST_F(DailyRewardsTest, TheTimeSpanTextIsTheStandardForm) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  const Case cases[] = {
      {TimeSpan{}, "00:00:00"},
      {Hours(24) - TimeSpan::FromSeconds(1), "23:59:59"},
      {Hours(30), "1.06:00:00"},
      {TimeSpan::FromTicks(5 * TimeSpan::TicksPerSecond + 1), "00:00:05.0000001"},
      {TimeSpan{} - Hours(2.5), "-02:30:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeSpanText(c.span), c.text);
}

TEST_F(DailyRewardsTest, TheReaderSkipsWhatIsNotARewardAndRefusesOtherShapes) {
  ScopedLogCapture log;
  std::shared_ptr<DailyRewards> calendar = DailyRewards::Parse(R"({"dailyRewards":[
      {"kind":"Coin","coin":5,"sprite":"UI/Coin"},
      {"kind":"Coin","coin":0},
      {"kind":"Gem","coin":5},
      {"kind":"Booster","stock":"Revert","count":2},
      {"kind":"Booster","stock":"Shuffle","count":2}]})");
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->RewardCount(), 2);
  EXPECT_EQ(calendar->dailyRewards[0]->Amount(), 5);
  EXPECT_EQ(calendar->dailyRewards[1]->Amount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);

  for (const char* text : {"[]", "{\"dailyRewards\":3}", "not json"}) EXPECT_EQ(DailyRewards::Parse(text), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_NE(DailyRewards::Load(std::string(TESSERA_SOURCE_ASSETS) + "/DailyRewards.json"), nullptr);
}

TEST_F(DailyRewardsTest, TheAuthoredCalendarRisesToABiggerSeventhDay) {
  std::shared_ptr<DailyRewards> calendar =
      DailyRewards::Load(std::string(TESSERA_SOURCE_ASSETS) + "/DailyRewards.json");
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->RewardCount(), 7);
  int biggestCoins = 0;
  for (int i = 0; i < 6; ++i)
    if (dynamic_cast<CoinDailyReward*>(calendar->dailyRewards[static_cast<size_t>(i)].get()) != nullptr)
      biggestCoins = std::max(biggestCoins, calendar->dailyRewards[static_cast<size_t>(i)]->Amount());
  EXPECT_GT(calendar->dailyRewards[6]->Amount(), biggestCoins);
}

TEST_F(DailyRewardsTest, AMissingAssetIsOneErrorLineAndNoCalendar) {
  Resources::UnregisterAll();
  {
    TestHarness harness;
    EXPECT_EQ(DailyRewards::Instance(), nullptr);
    // The calendar's view shows nothing, frame after frame, with no further line.
    GameObject* list = GameObject::CreateUI("Days");
    list->SetActive(false);
    auto* view = list->AddComponent<DailyRewardView>();
    GameObject* row = GameObject::CreateUI("Row", list->transform);
    row->AddComponent<DailyRewardItem>();
    row->SetActive(false);
    view->row = row;
    view->parent = list->transform;
    view->text = GameObject::CreateUI("Countdown", list->transform)->AddComponent<UI::Text>();
    list->SetActive(true);
    harness.Step(5);
    EXPECT_TRUE(view->Items().empty());
    EXPECT_EQ(view->text->text(), "");
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 1u);
  }
  DailyRewards::RegisterAsset();
  {
    TestHarness harness;
    DailyRewards* calendar = DailyRewards::Instance();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->Initialized());
    EXPECT_EQ(calendar->RewardCount(), 7);
    EXPECT_EQ(DailyRewards::Instance(), calendar);

    // A game still running after the last reward's period: the next look starts a new cycle.
    ASSERT_TRUE(calendar->dailyRewards[0]->Get());
    At(6 * 24 + 23);
    EXPECT_EQ(DailyRewards::Instance()->DayOffset(), 6);
    At(7 * 24 + 1);
    EXPECT_EQ(DailyRewards::Instance()->DayOffset(), 0);
    EXPECT_FALSE(IPlayerPrefs::HasKey("DAILY_REWARD0"));
    EXPECT_EQ(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY), clock.Now().ToRoundTripString());
  }
  Resources::UnregisterAll();
}
