// The screens' calls into the level flow and the level in play; with no Game in the scene (or
// no level in play) nothing acts and the neutral answer comes back.
#include "flow/GameLink.h"

#include <cmath>

#include "board_view/SkinResource.h"
#include "board_view/SquareView.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Transform.h"

namespace {

SubGame* CurrentPlay() {
  Game* game = Game::TryInstance();
  return game != nullptr ? game->SubGame() : nullptr;
}

}  // namespace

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

bool GameLink::UseHint() {
  SubGame* play = CurrentPlay();
  return play != nullptr && play->UseHint();
}

bool GameLink::UseShuffle() {
  SubGame* play = CurrentPlay();
  return play != nullptr && play->UseShuffle();
}

bool GameLink::UseRevert() {
  SubGame* play = CurrentPlay();
  return play != nullptr && play->UseRevert();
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
  if (Game* game = Game::TryInstance()) game->Skip();
}

void GameLink::Next() {
  if (Game* game = Game::TryInstance()) game->NextLevel();
}

void GameLink::Replay() {
  if (Game* game = Game::TryInstance()) game->ReplayGame();
}

void GameLink::Reload() {
  if (Game* game = Game::TryInstance()) game->ReloadGame();
}

bool GameLink::PlayLevel(int level) {
  Game* game = Game::TryInstance();
  if (game == nullptr) return false;
  game->PlayLevel(level);
  return true;
}

void GameLink::Revive() { MainThreadDispatcher::Run(SubGame::ReviveRoutine()); }

void GameLink::StoreBoard() {
  if (SubGame* play = CurrentPlay()) play->StoreProgress();
}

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
  Game* game = Game::TryInstance();
  return game != nullptr ? game->timeCountRate.get() : nullptr;
}

bool GameLink::InPlay() {
  // The game state outlives the scene: on the opening scene it may still read Playing, with no
  // level there to pause.
  return GameManager::IsState(GameState::Playing) && CurrentPlay() != nullptr;
}

std::vector<SquareView*> GameLink::SquareViews() {
  std::vector<SquareView*> views;
  if (const SubGame* play = CurrentPlay())
    for (const Handle<SquareView>& handle : play->SquareViews)
      if (SquareView* view = handle.Get()) views.push_back(view);
  return views;
}

SquareView* GameLink::FirstTile() {
  // The tip's bubble sits above the tile it points at, so it points at a tile of the top row:
  // aimed lower, the bubble would hide the tiles above its target. Of those, the leftmost.
  SquareView* best = nullptr;
  Vector3 bestAt;
  for (SquareView* view : SquareViews()) {
    if (view == nullptr || !view->gameObject->activeInHierarchy() || !view->Actived()) continue;
    const Vector3 at = view->transform->Position();
    constexpr float SameRow = 0.05f;  // world units: tiles of one row differ only by rounding
    const bool higher = best == nullptr || at.y > bestAt.y + SameRow;
    const bool sameRowFurtherLeft = best != nullptr && std::abs(at.y - bestAt.y) <= SameRow && at.x < bestAt.x;
    if (higher || sameRowFurtherLeft) {
      best = view;
      bestAt = at;
    }
  }
  return best;
}

std::optional<Vector3> GameLink::FirstTilePosition() { return PositionOf(FirstTile()); }

std::optional<Vector3> GameLink::PositionOf(const SquareView* view) {
  if (view == nullptr) return std::nullopt;
  return view->transform->Position();
}

std::vector<const Sprite*> GameLink::TrayFaces() {
  std::vector<const Sprite*> faces;
  const SubGame* play = CurrentPlay();
  const GameData* board = play != nullptr ? play->GameData() : nullptr;
  if (board == nullptr) return faces;
  const SkinResource* skin = SkinResource::Instance();
  for (const SquareRef& tile : board->squares)
    faces.push_back(skin != nullptr && tile != nullptr ? skin->GetSprite(tile->value) : nullptr);
  return faces;
}
