// The link in force, and the one that does nothing.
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
PlayLink* installed = &noPlay;

}  // namespace

PlayLink& PlayLink::Current() { return *installed; }
void PlayLink::Install(PlayLink* link) { installed = link != nullptr ? link : &noPlay; }
