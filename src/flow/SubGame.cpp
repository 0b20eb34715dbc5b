// The level in play: clock, history, saving, stars and the three in-level boosters.
#include "flow/SubGame.h"

#include <string>

#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "board_view/GameLoader.h"
#include "board_view/SmoothViews.h"
#include "board_view/SquareView.h"
#include "core/EventDispatcher.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "screen_stack/StackUI.h"

using Zelto::Settings;

namespace {
void LogLevelEvent(const char* name) {
  Analytics::LogEventString(name, "Level", std::to_string(Settings::CurrentLevel()));
}
}  // namespace

::GameLoader* SubGame::GameLoader() const {
  const Game* owner = game.Get();
  return owner != nullptr ? owner->gameLoader.Get() : nullptr;
}

bool SubGame::CanHint() const {
  if (!GameManager::IsState(GameState::Playing) || !gameData) return false;
  return !gameData->GetHintSquares().empty();
}

void SubGame::Set(Game* game_, ::GameData board, bool effect) {
  game = game_;
  // The old views go first: they point into the board being replaced.
  Reset();
  gameData = std::make_unique<::GameData>(std::move(board));
  timeCount = 0;
  if (::GameLoader* loader = GameLoader()) {
    for (SquareView* view : loader->CreateBoard(*gameData, transform, effect)) SquareViews.emplace_back(view);
  }
  UpdateSquare();
  // A stored tray may still hold a complete group (stored between a take and its settle): it
  // leaves before the tray is shown.
  gameData->Reload();
  SmoothViews* tray = SmoothViews::Instance();
  if (tray != nullptr) {
    tray->SetOwner(this);
    tray->Gen();
  }
  if (gameDatas.empty()) Save();
  // A board stored between a take and its settle may already be cleared or hold a full tray;
  // nothing else would ever decide it, so the tray settles it as after a take.
  if (tray != nullptr && GameManager::IsState(GameState::Playing) && gameData->Outcome() != LevelOutcome::Playing)
    tray->Rest();
}

TakeResult SubGame::TakeTile(SquareView& view) {
  if (!gameData || view.square == nullptr) return {};
  TakeResult take = gameData->Take(*view.square);
  if (!take.Taken()) return take;
  view.gameObject->SetActive(false);
  EventDispatcher::Instance().Dispatch(EventKey::ADD_STACK);
  Save();
  UpdateSquare();
  return take;
}

void SubGame::TrayRested() {
  if (!gameData) return;
  const SettleResult settled = gameData->Settle();
  SmoothViews* tray = SmoothViews::Instance();
  if (tray != nullptr) tray->RemoveItems(settled.removed);
  if (settled.Cleared()) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayCollectSound();
  }
  if (Decide()) return;
  if (tray != nullptr) tray->Slide();
}

bool SubGame::Decide() {
  if (!gameData || !GameManager::IsState(GameState::Playing)) return false;
  switch (gameData->Outcome()) {
    case LevelOutcome::Won:
      if (GameManager* gm = GameManager::Instance()) gm->Win();
      return true;
    case LevelOutcome::Lost:
      if (GameManager* gm = GameManager::Instance()) gm->Lose();
      return true;
    case LevelOutcome::Playing:
      break;
  }
  return false;
}

Routine SubGame::ReviveRoutine() {
  Game* owner = Game::Instance();
  SubGame* sub = owner != nullptr ? owner->SubGame() : nullptr;
  ::GameData* board = sub != nullptr ? sub->GameData() : nullptr;
  if (board == nullptr) co_return;
  const Handle<SubGame> play(sub);
  // The hints run while the game still stands lost, so their settles decide nothing.
  board->CountLimit = ReviveCountLimit;
  sub->Hint();
  co_await WaitForSeconds{SecondHintDelay};

  // A level loaded meanwhile (a replay from the pause screen) has left the lost state and has a
  // board of its own: leave it alone.
  sub = play.Get();
  if (sub == nullptr || !GameManager::IsState(GameState::Lose)) co_return;
  board = sub->GameData();
  if (board == nullptr) co_return;
  if (static_cast<int>(board->squares.size()) > SecondHintAbove && !board->IsWin()) sub->Hint();
  board->CountLimit = ::GameData::DefaultCountLimit;
  GameManager::SetState(GameState::Playing);
  // The hints' settles ran in the lost state: a board they cleared, or a tray still full, would
  // otherwise wait for a tap that can never come.
  sub->Recheck();
}

void SubGame::Reset() {
  for (const Handle<SquareView>& handle : SquareViews) {
    if (SquareView* view = handle.Get()) {
      view->gameObject->SetActive(false);
      Object::Destroy(view->gameObject);
    }
  }
  SquareViews.clear();
  if (::GameLoader* loader = GameLoader()) loader->Reset();
}

void SubGame::ResetSave() { gameDatas.clear(); }

void SubGame::Save() {
  if (gameData) gameDatas.push_back(gameData->Clone());
}

void SubGame::SaveToDisk() {
  if (gameData) Settings::SetCurrentBoard(gameData->Clone());
}

void SubGame::UpdateSquare() {
  if (gameData) gameData->UpdateActiveSquare();
  for (const Handle<SquareView>& handle : SquareViews)
    if (SquareView* view = handle.Get()) view->CheckActive();
}

void SubGame::Win() {
  if (!gameData) return;
  const int stars = gameData->GetReview();
  const int level = Settings::CurrentLevel();
  const std::optional<ReviewData> reviews = Settings::Review();
  if (reviews && reviews->ContainsKey(level)) {
    const int previous = reviews->Item(level);
    if (previous < stars) starOffset = stars - previous;
  } else {
    starOffset = stars;
  }
  Settings::SetReview(level, stars);
}

bool SubGame::Hint() {
  if (!gameData) return false;
  const std::vector<Square*> tiles = gameData->GetHintSquares();
  if (tiles.empty()) return false;
  for (Square* tile : tiles) {
    for (const Handle<SquareView>& handle : SquareViews) {
      SquareView* view = handle.Get();
      if (view != nullptr && view->square == tile) {
        view->AddStack();
        break;
      }
    }
  }
  EventDispatcher::Instance().Dispatch(EventKey::ON_HINT);
  LogLevelEvent("Hint");
  return true;
}

bool SubGame::Revert() {
  if (gameDatas.size() < 2) return false;
  gameDatas.pop_back();
  Set(game.Get(), gameDatas.back().Clone(), false);
  EventDispatcher::Instance().Dispatch(EventKey::ON_REVERT);
  SaveToDisk();
  LogLevelEvent("Revert");
  return true;
}

void SubGame::Shuffle() {
  if (!gameData) return;
  gameData->Shuffle();
  gameData->UpdateActiveSquare();
  for (const Handle<SquareView>& handle : SquareViews) {
    SquareView* view = handle.Get();
    if (view == nullptr || !view->gameObject->activeSelf()) continue;
    view->UpdateRenderer();
    view->CheckActive();
  }
  EventDispatcher::Instance().Dispatch(EventKey::ON_SHUFFLE);
  Save();
  LogLevelEvent("Shuffle");
}

void SubGame::Recheck() {
  if (SmoothViews* tray = SmoothViews::Instance()) tray->Rest();
}

void SubGame::Update() {
  const StackUI* stack = StackUI::Instance();
  if (stack != nullptr && stack->FrameCount() > 0) return;
  if (!gameData) return;
  gameData->SpendTime(Time::deltaTime);
  timeCount += Time::deltaTime;
}

void SubGame::OnApplicationFocus(bool hasFocus) {
  (void)hasFocus;  // gaining and losing focus both store the board
  if (GameManager::IsState(GameState::Playing)) SaveToDisk();
}
