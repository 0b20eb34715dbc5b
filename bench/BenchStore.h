// A benchmark's game store: a fresh data directory for the run, no network, and a player past
// the first minute: the privacy notice accepted and both tips taken (a fresh store would open
// the notice over the board, and the first tip lets only its own tile be taken, so every other
// tap would miss). CloseOpeningScreens closes what opens over the first level of a day.
#pragma once

#include "platform/engine/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screen_stack/StackUI.h"
#include "screens/PrivacyStatement.h"
#include "screens/Tutorial.h"
#include "support/TempDir.h"

struct BenchStore {
  TempDir dir;
  BenchStore() {
    PlayerPrefs::Use(dir.Path());
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    PrivacyStatement::SetAccepted(true);
    Tutorial::SetRemoveBlock(true);
    Tutorial::SetRotationBlock(true);
  }
  ~BenchStore() { PlayerPrefs::Close(); }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
};

// The day's calendar opens over the first level of the day; the player closes it. True when
// something was open.
inline bool CloseOpeningScreens() {
  StackUI* stack = StackUI::TryInstance();
  if (stack == nullptr || stack->FrameCount() == 0) return false;
  stack->DismissAllFrames();
  return true;
}
