// The level in play: clock, history, saving, stars and the three in-level boosters.
#include "flow/SubGame.h"

#include <algorithm>
#include <string>

#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "board_view/GameLoader.h"
#include "board_view/SmoothViews.h"
#include "board_view/SquareView.h"
#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "rewards/DailyRewardOpener.h"
#include "screen_stack/StackUI.h"
#include "screens/PrivacyStatement.h"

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
  lastSetShowing = false;
  leavingSets.clear();  // their pictures go with the old tray
  if (::GameLoader* loader = GameLoader()) {
    for (SquareView* view : loader->CreateBoard(*gameData, transform, effect)) SquareViews.emplace_back(view);
  }
  UpdateSquare();
  // A stored tray may still hold a complete group (stored between a take and its settle): it
  // leaves before the tray is shown.
  gameData->Reload();
  SmoothViews* tray = SmoothViews::TryInstance();
  if (tray != nullptr) {
    tray->SetOwner(this);
    tray->Gen();
  }
  if (gameDatas.empty()) {
    Save();
    // The level's first board is kept at once, so a quit before the first move comes back to
    // the same deal.
    StoreProgress();
  }
  if (effect) {
    StopCoroutine(announcing);
    announcing = StartCoroutine(AnnounceBoard(static_cast<int>(gameData->boardDatas.size())));
  }
  // A board stored between a take and its settle may already be cleared or hold a full tray;
  // nothing else would ever decide it, so the tray settles it as after a take.
  if (tray != nullptr && GameManager::IsState(GameState::Playing) && gameData->Outcome() != LevelOutcome::Playing)
    tray->Rest();
}

TakeResult SubGame::TakeTile(SquareView& view) {
  if (!gameData || view.square == nullptr) return {};
  // The tray has room, but every slot shows a tile because a set still waits to be seen leaving:
  // it goes now, so the new tile has a slot to fly to.
  const size_t held = gameData->squares.size();
  if (!leavingSets.empty() && held < static_cast<size_t>(gameData->CountLimit) &&
      held + LeavingTiles() >= static_cast<size_t>(gameData->CountLimit)) {
    if (SettleLeavingSets())
      if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayCollectSound();
  }
  TakeResult take = gameData->Take(*view.square);
  if (!take.Taken()) return take;
  if (!take.cleared.empty()) leavingSets.push_back(take.cleared);
  view.gameObject->SetActive(false);
  EventDispatcher::Instance().Dispatch(EventKey::ADD_STACK);
  Save();
  UpdateSquare();
  // Kept at once: a quick player's tray may not rest for the whole level, and a game killed
  // meanwhile must come back with every tile taken.
  StoreProgress();
  return take;
}

void SubGame::TrayRested() {
  // Other settles that were waiting for the same rest have nothing left to decide.
  if (!gameData || lastSetShowing) return;
  SmoothViews* tray = SmoothViews::TryInstance();
  bool cleared = SettleLeavingSets();
  // A tray set up holding a complete group (stored so by an older game) settles it here.
  const SettleResult settled = gameData->Settle();
  if (tray != nullptr) tray->RemoveItems(settled.removed, settled.timeGiven);
  cleared = cleared || settled.Cleared();
  // A revive's extra slots close once an undo has brought back one of its snapshots and the tray
  // has room in the usual seven again.
  if (GameManager::IsState(GameState::Playing) && gameData->CountLimit > ::GameData::DefaultCountLimit &&
      static_cast<int32_t>(gameData->squares.size()) < ::GameData::DefaultCountLimit) {
    gameData->CountLimit = ::GameData::DefaultCountLimit;
    if (tray != nullptr) tray->UpdateWarning();
  }
  if (cleared) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayCollectSound();
    if (gameData->Outcome() == LevelOutcome::Won && GameManager::IsState(GameState::Playing)) {
      lastSetShowing = true;
      StartCoroutine(DecideAfter(LastSetSeconds));
      return;
    }
  }
  if (Decide()) return;
  StoreProgress();
  if (tray != nullptr) tray->Slide();
}

bool SubGame::SettleLeavingSets() {
  if (leavingSets.empty() || !gameData) return false;
  SmoothViews* tray = SmoothViews::TryInstance();
  std::vector<std::vector<SquareRef>> sets = std::move(leavingSets);
  leavingSets.clear();
  for (std::vector<SquareRef>& set : sets) {
    const SettleResult settled = gameData->Settle(std::move(set));
    if (tray != nullptr) tray->RemoveItems(settled.removed, settled.timeGiven);
  }
  return true;
}

size_t SubGame::LeavingTiles() const {
  size_t tiles = 0;
  for (const std::vector<SquareRef>& set : leavingSets) tiles += set.size();
  return tiles;
}

Routine SubGame::DecideAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  lastSetShowing = false;
  if (Decide()) co_return;
  if (SmoothViews* tray = SmoothViews::TryInstance()) tray->Slide();
}

bool SubGame::Decide() {
  if (!gameData || !GameManager::IsState(GameState::Playing)) return false;
  switch (gameData->Outcome()) {
    case LevelOutcome::Won:
      if (GameManager* gm = GameManager::TryInstance()) gm->Win();
      return true;
    case LevelOutcome::Lost:
      if (GameManager* gm = GameManager::TryInstance()) gm->Lose();
      return true;
    case LevelOutcome::Playing:
      break;
  }
  return false;
}

Routine SubGame::ReviveRoutine() {
  Game* owner = Game::TryInstance();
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

Routine SubGame::AnnounceBoard(int layers) {
  const float lastStart = Time::deltaTime * static_cast<float>(std::max(0, layers - 1) * ::GameLoader::FlyInFrameGap);
  co_await WaitForSeconds{lastStart + ::GameLoader::FlyInSeconds};
  // The tip waits for any screen over the board (the calendar, the pause screen) to close, and
  // for the calendar about to open by itself: a tip shown now would flash and then be covered.
  co_await SleepUntil{[] {
    const StackUI* stack = StackUI::TryInstance();
    return !DailyRewardOpener::AboutToOpen() && (stack == nullptr || stack->FrameCount() == 0);
  }};
  EventDispatcher::Instance().Dispatch(EventKey::CLEAR_BOARD);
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

void SubGame::ResetSave() {
  gameDatas.clear();
  storedHistory = 0;
}

void SubGame::Save() {
  if (gameData) gameDatas.push_back(gameData->Clone());
}

void SubGame::SaveToDisk() {
  if (!gameData) return;
  Settings::SetBoardInProgress(*gameData, gameDatas, storedHistory);
  storedHistory = gameDatas.size();
}

void SubGame::StoreProgress() {
  if (GameManager::IsState(GameState::Playing)) SaveToDisk();
}

bool SubGame::ResumeHistory(const ::GameData& board) {
  std::optional<std::vector<::GameData>> history = Settings::BoardHistory();
  if (!history) return false;
  // The last snapshot is the board at the last take or shuffle; the stored board may have
  // settled since, but it holds the same layers.
  const ::GameData& last = history->back();
  bool sameShape = last.boardDatas.size() == board.boardDatas.size();
  for (size_t i = 0; sameShape && i < last.boardDatas.size(); ++i)
    sameShape = last.boardDatas[i].board.coordinates.x == board.boardDatas[i].board.coordinates.x &&
                last.boardDatas[i].board.coordinates.y == board.boardDatas[i].board.coordinates.y;
  if (!sameShape) {
    Debug::LogWarning("SubGame: the stored undo history belongs to another board; the level goes on without it");
    return false;
  }
  gameDatas = std::move(*history);
  storedHistory = gameDatas.size();
  return true;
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
  // The hinted tiles are in the tray before they settle: kept now, in the same commit as the
  // stock the booster button spends.
  StoreProgress();
  LogLevelEvent("Hint");
  return true;
}

bool SubGame::Revert() {
  if (gameDatas.size() < 2) return false;
  gameDatas.pop_back();
  storedHistory = std::min(storedHistory, gameDatas.size());
  SmoothViews* tray = SmoothViews::TryInstance();
  const TraySnapshot before = tray != nullptr ? tray->Snapshot() : TraySnapshot{};
  const std::unique_ptr<::GameData> previous = std::move(gameData);
  Set(game.Get(), gameDatas.back().Clone(), false);
  if (tray != nullptr && previous) {
    std::vector<SquareView*> views;
    for (const Handle<SquareView>& handle : SquareViews) views.push_back(handle.Get());
    tray->FlyBack(before, *previous, views);
  }
  EventDispatcher::Instance().Dispatch(EventKey::ON_REVERT);
  SaveToDisk();
  LogLevelEvent("Revert");
  return true;
}

void SubGame::Shuffle() {
  if (!gameData) return;
  gameData->Shuffle();
  gameData->UpdateActiveSquare();
  std::vector<SquareView*> shown;
  for (const Handle<SquareView>& handle : SquareViews) {
    SquareView* view = handle.Get();
    if (view != nullptr && view->gameObject->activeSelf()) shown.push_back(view);
  }
  SquareView::ShuffleFaces(shown);
  EventDispatcher::Instance().Dispatch(EventKey::ON_SHUFFLE);
  Save();
  StoreProgress();
  LogLevelEvent("Shuffle");
}

bool SubGame::UseHint() {
  using Zelto::Stock;
  if (Settings::Count(Stock::Hint) < 1) return false;
  const Settings::Transaction spend;
  return Hint() && Settings::Spend(Stock::Hint, 1, Zelto::StockReason::Booster);
}

bool SubGame::UseShuffle() {
  if (!gameData || Settings::Count(Zelto::Stock::Shuffle) < 1) return false;
  const Settings::Transaction spend;
  if (!Settings::Spend(Zelto::Stock::Shuffle, 1, Zelto::StockReason::Booster)) return false;
  Shuffle();
  return true;
}

bool SubGame::UseRevert() {
  using Zelto::Stock;
  if (Settings::Count(Stock::Revert) < 1 || !CanRevert()) return false;
  const Settings::Transaction spend;
  return Revert() && Settings::Spend(Stock::Revert, 1, Zelto::StockReason::Booster);
}

void SubGame::Recheck() {
  if (SmoothViews* tray = SmoothViews::TryInstance()) tray->Rest();
}

void SubGame::Update() {
  const StackUI* stack = StackUI::TryInstance();
  if (stack != nullptr && stack->FrameCount() > 0) return;
  // The privacy notice is not on the stack, but it covers the board and blocks its taps too.
  if (PrivacyStatement::Showing()) return;
  // The board is cleared: the level is won as the clock stood at that settle, so it stands still
  // while the last set is seen leaving.
  if (!gameData || lastSetShowing) return;
  gameData->SpendTime(Time::deltaTime);
  timeCount += Time::deltaTime;
}

void SubGame::OnApplicationFocus(bool hasFocus) {
  (void)hasFocus;  // gaining and losing focus both store the board
  StoreProgress();
}

void SubGame::OnApplicationQuit() { StoreProgress(); }
