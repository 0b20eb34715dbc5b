// The link in force: the level flow's once it has installed one, else a link with nothing to
// act on; a test may install its own.
#include "screens/PlayLink.h"

namespace {

class NoPlay final : public PlayLink {
 public:
  bool Hint() override { return false; }
  void Shuffle() override {}
  bool Revert() override { return false; }
  bool CanHint() override { return false; }
  bool CanRevert() override { return false; }
  void Skip() override {}
};

NoPlay noPlay;
PlayLink* fallback = &noPlay;
PlayLink* installed = &noPlay;

}  // namespace

PlayLink& PlayLink::Current() { return *installed; }

void PlayLink::Install(PlayLink* link) { installed = link != nullptr ? link : fallback; }

void PlayLink::InstallDefault(PlayLink* link) {
  const bool usingFallback = installed == fallback;
  fallback = link != nullptr ? link : &noPlay;
  if (usingFallback) installed = fallback;
}
