// The local clock's date-time text form ("O": seven fractional digits and the UTC offset), its
// instant arithmetic across offsets, and the test clock.
#include <gtest/gtest.h>

#include "core/Clock.h"

TEST(PrefsClock, RoundTripTextIsWrittenAndReadExactly) {
  struct Case {
    DateTime value;
    const char* text;
  };
  //                    y     mo  d   h   mi  s   100ns     offset(min)   text
  const Case cases[] = {
      {DateTime::FromParts(2024, 5, 1, 9, 30, 0, 0, 420), "2024-05-01T09:30:00.0000000+07:00"},
      {DateTime::FromParts(1999, 12, 31, 23, 59, 59, 9999999, -330), "1999-12-31T23:59:59.9999999-05:30"},
      {DateTime::FromParts(2024, 2, 29, 0, 0, 0, 1, 0), "2024-02-29T00:00:00.0000001+00:00"},
      {DateTime::FromParts(1, 1, 1, 0, 0, 0, 0, 0), "0001-01-01T00:00:00.0000000+00:00"},
      {DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999, 840), "9999-12-31T23:59:59.9999999+14:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToRoundTripString(), c.text);
    const auto parsed = DateTime::ParseRoundTrip(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.value) << c.text;
  }
  EXPECT_EQ(DateTime::FromParts(1, 1, 1, 0, 0, 0, 0, 0).ticks, 0);
  // A trailing Z reads as UTC.
  EXPECT_EQ(DateTime::ParseRoundTrip("2024-05-01T02:30:00.0000000Z")->UtcTicks(),
            DateTime::FromParts(2024, 5, 1, 9, 30, 0, 0, 420).UtcTicks());
}

TEST(PrefsClock, TextsThatAreNotExactlyTheFormatAreRefused) {
  const char* bad[] = {
      "",
      "2024-05-01",
      "2024-05-01T09:30:00+07:00",           // no fraction
      "2024-05-01T09:30:00.000+07:00",       // three digits, not seven
      "2024-05-01 09:30:00.0000000+07:00",   // space for T
      "2024-13-01T09:30:00.0000000+07:00",   // month 13
      "2023-02-29T09:30:00.0000000+07:00",   // not a leap year
      "2024-05-01T24:00:00.0000000+07:00",   // hour 24
      "2024-05-01T09:30:00.0000000+15:00",   // offset too large
      "2024-05-01T09:30:00.0000000+07:00 ",  // trailing text
      "0000-05-01T09:30:00.0000000+07:00",   // year 0
      "+024-05-01T09:30:00.0000000+07:00",
  };
  for (const char* text : bad) EXPECT_FALSE(DateTime::ParseRoundTrip(text).has_value()) << text;
}

TEST(PrefsClock, DifferencesAreInstantsAcrossOffsets) {
  const DateTime bangkok = DateTime::FromParts(2024, 5, 1, 9, 30, 0, 0, 420);
  const DateTime london = DateTime::FromParts(2024, 5, 1, 3, 30, 0, 0, 60);
  EXPECT_TRUE(bangkok.SameInstant(london));
  EXPECT_EQ((bangkok - london).ticks, 0);
  EXPECT_DOUBLE_EQ((bangkok.AddSeconds(100.5) - london).TotalSeconds(), 100.5);
  // Crossing midnight and a month end keeps the calendar right.
  EXPECT_EQ(DateTime::FromParts(2024, 1, 31, 23, 59, 59, 0, 0).AddSeconds(1).ToRoundTripString(),
            "2024-02-01T00:00:00.0000000+00:00");
}

TEST(PrefsClock, TestClockIsInstalledForAScopeAndAdvancedByHand) {
  TestClock clock(DateTime::FromParts(2024, 5, 1, 9, 30, 0, 0, 420));
  {
    ScopedClock use(clock);
    EXPECT_EQ(Clock::LocalNow().ToRoundTripString(), "2024-05-01T09:30:00.0000000+07:00");
    clock.AdvanceSeconds(90);
    EXPECT_EQ(Clock::LocalNow().ToRoundTripString(), "2024-05-01T09:31:30.0000000+07:00");
  }
  // The system clock is back: its text form parses and carries an offset.
  const std::string now = Clock::LocalNow().ToRoundTripString();
  ASSERT_EQ(now.size(), 33u);
  EXPECT_TRUE(DateTime::ParseRoundTrip(now).has_value());
}

TEST(PrefsClock, AShiftedClockStartsAtTheGivenLocalMomentAndRunsOn) {
  const std::optional<DateTime> start = ShiftedClock::ParseLocal("2027-01-04T09:00:00");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->ToRoundTripString().substr(0, 27), "2027-01-04T09:00:00.0000000");
  EXPECT_EQ(start->offsetMinutes, SystemClock().Now().offsetMinutes);
  for (const char* text : {"2027-02-29T09:00:00", "2027-01-04 09:00:00", "2027-01-04T24:00:00", "2027-01-04T09:00",
                           "2027-01-04T09:00:00Z", "tomorrow"})
    EXPECT_FALSE(ShiftedClock::ParseLocal(text).has_value()) << text;

  const ShiftedClock clock(*start);
  const double since = (clock.Now() - *start).TotalSeconds();
  EXPECT_GE(since, 0.0);
  EXPECT_LT(since, 5.0);
}
