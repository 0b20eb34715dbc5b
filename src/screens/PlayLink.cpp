// The link in force: by default the level flow's current play component; a test may install
// its own.
#include "screens/PlayLink.h"

#include "flow/Game.h"
#include "flow/SubGame.h"

namespace {

// The level flow of the scene and its play component; with neither, nothing can act.
class GameLink final : public PlayLink {
 public:
  bool Hint() override {
    ::SubGame* play = Current();
    return play != nullptr && play->Hint();
  }
  void Shuffle() override {
    if (::SubGame* play = Current()) play->Shuffle();
  }
  bool Revert() override {
    ::SubGame* play = Current();
    return play != nullptr && play->Revert();
  }
  bool CanHint() override {
    ::SubGame* play = Current();
    return play != nullptr && play->CanHint();
  }
  bool CanRevert() override {
    ::SubGame* play = Current();
    return play != nullptr && play->CanRevert();
  }
  void Skip() override {
    if (Game* game = Game::Instance()) game->Skip();
  }

 private:
  static ::SubGame* Current() {
    Game* game = Game::Instance();
    return game != nullptr ? game->SubGame() : nullptr;
  }
};

GameLink gameLink;
PlayLink* installed = &gameLink;

}  // namespace

PlayLink& PlayLink::Current() { return *installed; }
void PlayLink::Install(PlayLink* link) { installed = link != nullptr ? link : &gameLink; }
