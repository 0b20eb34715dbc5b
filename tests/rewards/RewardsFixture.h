// What the reward tests share: a fresh store in a temporary directory, a test clock standing
// at a known local moment, and helpers for the hours since then.
#pragma once

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace rewards_test {

inline TimeSpan Hours(double hours) { return TimeSpan::FromSeconds(hours * 3600); }

class RewardsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(dir.Path()); }
  void TearDown() override { PlayerPrefs::Close(); }

  // The clock at start + hours.
  void At(double hours) { clock.Set(start.Add(Hours(hours))); }

  TempDir dir;
  const DateTime start = DateTime::FromParts(2027, 1, 3, 21, 0, 0, 0, 60);  // 21:00 at UTC+01:00
  TestClock clock{start};
  ScopedClock useClock{clock};
};

}  // namespace rewards_test
