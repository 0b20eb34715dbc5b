// The screens' calls into the level flow and the level in play; with no Game in the scene (or
// no level in play) nothing acts and the neutral answer comes back.
#include "flow/GameLink.h"

#include "flow/Game.h"
#include "flow/SubGame.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

SubGame* CurrentPlay() {
  Game* game = Game::Instance();
  return game != nullptr ? game->SubGame() : nullptr;
}

}  // namespace

GameLink& GameLink::Instance() {
  static GameLink link;
  return link;
}

bool GameLink::Hint() {
  SubGame* play = CurrentPlay();
  return play != nullptr && play->Hint();
}

void GameLink::Shuffle() {
  if (SubGame* play = CurrentPlay()) play->Shuffle();
}

bool GameLink::Revert() {
  SubGame* play = CurrentPlay();
  return play != nullptr && play->Revert();
}

bool GameLink::CanHint() {
  const SubGame* play = CurrentPlay();
  return play != nullptr && play->CanHint();
}

bool GameLink::CanRevert() {
  const SubGame* play = CurrentPlay();
  return play != nullptr && play->CanRevert();
}

void GameLink::Skip() {
  if (Game* game = Game::Instance()) game->Skip();
}

void GameLink::Next() {
  if (Game* game = Game::Instance()) game->NextLevel();
}

void GameLink::Replay() {
  if (Game* game = Game::Instance()) game->ReplayGame();
}

void GameLink::Reload() {
  if (Game* game = Game::Instance()) game->ReloadGame();
}

bool GameLink::LoadLevel(int level) {
  Game* game = Game::Instance();
  if (game == nullptr) return false;
  game->LoadLevel(level);
  return true;
}

void GameLink::Revive() { MainThreadDispatcher::Run(SubGame::ReviveRoutine()); }

int GameLink::StarOffset() {
  const SubGame* play = CurrentPlay();
  return play != nullptr ? play->StarOffset() : 0;
}

void GameLink::ClearStarOffset() {
  if (SubGame* play = CurrentPlay()) play->SetStarOffset(0);
}

float GameLink::PlayTime() {
  const SubGame* play = CurrentPlay();
  return play != nullptr ? play->timeCount : 0.0f;
}

TimeCountDown* GameLink::RateTimer() {
  Game* game = Game::Instance();
  return game != nullptr ? game->timeCountRate.get() : nullptr;
}
