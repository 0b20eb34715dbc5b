// The countdown on a test clock and a real store: creation, the stored "O" text, the cycle
// arithmetic, its printed form, a clock set back, and a start text that is not ours.
#include <gtest/gtest.h>

#include "persistence/IPlayerPrefs.h"
#include "persistence/TimeCountDown.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

constexpr int32_t Day = 86400;

class TimeCountDownTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(dir.Path()); }
  void TearDown() override { PlayerPrefs::Close(); }
  TempDir dir;
  TestClock clock{DateTime::FromParts(2024, 5, 1, 9, 30, 0, 0, 7 * 60)};
  ScopedClock useClock{clock};
};

}  // namespace

TEST_F(TimeCountDownTest, ANewRatingTimerStartsOutElapsed) {
  const TimeCountDown rate("TIME_COUNT_RATE", Day, true);
  EXPECT_EQ(rate.TimeKey(), "FIRST_DAY_CDTIME_COUNT_RATE");
  EXPECT_EQ(IPlayerPrefs::GetString("FIRST_DAY_CDTIME_COUNT_RATE"), "2024-04-30T09:30:00.0000000+07:00");
  EXPECT_TRUE(rate.Done());
  EXPECT_EQ(rate.Countdown(), TimeSpan{});
  EXPECT_EQ(rate.TimeShow(), "0:00");

  const TimeCountDown fresh("FRESH", 300, false);
  EXPECT_FALSE(fresh.Done());
  EXPECT_EQ(fresh.TimeOffset(), 0.0);
}

TEST_F(TimeCountDownTest, AResetStartsAFullPeriod) {
  TimeCountDown rate("TIME_COUNT_RATE", Day, true);
  rate.Reset();
  EXPECT_FALSE(rate.Done());
  EXPECT_EQ(rate.TimeShow(), "24:00:00");
  clock.AdvanceSeconds(90.6);
  EXPECT_EQ(rate.Countdown(), TimeSpan::FromSeconds(Day - 90));
  EXPECT_EQ(rate.TimeShow(), "23:58:30");
  clock.AdvanceSeconds(Day);
  EXPECT_TRUE(rate.Done());
  rate.Clear();
  EXPECT_TRUE(rate.Done());  // back to a new rating timer: elapsed
}

TEST_F(TimeCountDownTest, WhatIsLeftPrintsAsThePlayerSeesIt) {
  //  seconds left   shown
  const struct {
    int32_t left;
    const char* shown;
  } cases[] = {{0 + 1, "0:01"},    {545, "9:05"},         {3599, "59:59"},
               {3600, "01:00:00"}, {Day - 1, "23:59:59"}, {360000, "100:00:00"}};
  for (const auto& c : cases) {
    TimeCountDown timer("SHOW", 400000, false);
    timer.SetFirstDay(clock.Now().AddSeconds(c.left - 400000.0));
    EXPECT_EQ(timer.TimeShow(), c.shown) << c.left;
  }
}

TEST_F(TimeCountDownTest, TheCycleCountsWholeSeconds) {
  TimeCountDown timer("LOOP", 300, false);
  clock.AdvanceSeconds(100.7);
  EXPECT_EQ(timer.CountdownLoop(), TimeSpan::FromSeconds(200));
  clock.AdvanceSeconds(300.0);  // 400.7 s: the second cycle, though the period is over
  EXPECT_TRUE(timer.Done());
  EXPECT_EQ(timer.CountdownLoop(), TimeSpan::FromSeconds(200));
  EXPECT_EQ(timer.Countdown(), TimeSpan{});
}

TEST_F(TimeCountDownTest, AClockSetBackMakesTheOffsetNegative) {
  TimeCountDown timer("BACK", 300, false);
  clock.AdvanceSeconds(-30.5);
  EXPECT_DOUBLE_EQ(timer.TimeOffset(), -30.5);
  EXPECT_FALSE(timer.Done());
  EXPECT_EQ(timer.Countdown(), TimeSpan::FromSeconds(330));
}

TEST_F(TimeCountDownTest, TheStoredStartIsCreatedOnceAndReadExactly) {
  TimeCountDown first("SHARED", 600, false);
  clock.AdvanceSeconds(120);
  const TimeCountDown second("SHARED", 600, true);  // the same name keeps the first start
  EXPECT_DOUBLE_EQ(second.TimeOffset(), 120.0);

  // Seven fractional digits and another zone's offset come back as the same instant.
  const DateTime start = DateTime::FromParts(2024, 5, 1, 2, 29, 0, 1234567, -30);
  first.SetFirstDay(start);
  EXPECT_EQ(IPlayerPrefs::GetString("FIRST_DAY_CDSHARED"), "2024-05-01T02:29:00.1234567-00:30");
  EXPECT_EQ(first.FirstDay(), start);

  first.CreateKey("OTHER");
  EXPECT_EQ(first.Key(), "OTHER");
  EXPECT_TRUE(first.HasKey());
  IPlayerPrefs::DeleteKey(first.TimeKey());
  EXPECT_FALSE(first.HasKey());
  EXPECT_EQ(first.TimeOffset(), 0.0);  // a missing start reads as now
}

TEST_F(TimeCountDownTest, AStartThatIsNotADateReadsAsMissingWithOneWarning) {
  IPlayerPrefs::SetString("FIRST_DAY_CDTIME_COUNT_RATE", "01/05/2024 09:30");
  TimeCountDown rate("TIME_COUNT_RATE", Day, true);  // a stored text, even a bad one, is kept
  ScopedLogCapture log;
  EXPECT_EQ(rate.TimeOffset(), 0.0);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("FIRST_DAY_CDTIME_COUNT_RATE"), std::string::npos);
  EXPECT_EQ(IPlayerPrefs::GetString("FIRST_DAY_CDTIME_COUNT_RATE"), "01/05/2024 09:30");
  IPlayerPrefs::SetString("FIRST_DAY_CDTIME_COUNT_RATE", "");
  EXPECT_EQ(rate.TimeOffset(), 0.0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // empty is missing, not damaged
}
