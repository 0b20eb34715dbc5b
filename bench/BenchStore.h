// A benchmark's game store: a fresh data directory for the run, no network, and the privacy
// notice already accepted (a fresh store would open it over the board and every tap would miss).
#pragma once

#include "platform/engine/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/PrivacyStatement.h"
#include "support/TempDir.h"

struct BenchStore {
  TempDir dir;
  BenchStore() {
    PlayerPrefs::Use(dir.Path());
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    PrivacyStatement::SetAccepted(true);
  }
  ~BenchStore() { PlayerPrefs::Close(); }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
};
