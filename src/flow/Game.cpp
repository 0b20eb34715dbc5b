// The level flow: start-up, the load routine, and the win, lose, skip, replay and reload rules.
#include "flow/Game.h"

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "board_view/SkinResource.h"
#include "board_view/SmoothViews.h"
#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "flow/GameLink.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "model/DealSolver.h"
#include "model/GameResource.h"
#include "persistence/BuildConfig.h"
#include "persistence/Settings.h"
#include "persistence/TimeCountDown.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

using Zelto::Settings;

namespace {

constexpr const char* RateTimerKey = "TIME_COUNT_RATE";
constexpr int32_t RateTimerSeconds = 86400;
constexpr int32_t DefaultFaceCount = 48;  // when the skin is missing, so a level can still be dealt

float PlayTime() {
  const Game* game = Game::TryInstance();
  const SubGame* sub = game != nullptr ? game->SubGame() : nullptr;
  return sub != nullptr ? sub->timeCount : 0.0f;
}

void LevelFinish(const char* result) {
  Analytics::LogEvent("level_finish",
                      {{"level", Settings::CurrentLevel()}, {"result", std::string(result)}, {"time", PlayTime()}});
}

int32_t FaceCount() {
  const SkinResource* skin = SkinResource::Instance();
  if (skin != nullptr && skin->FaceCount() > 1) return skin->FaceCount();
  Debug::LogError("Game: the skin has no faces; dealing from the default count");
  return DefaultFaceCount;
}

// New shapes a generated level may draw when every deal of its shape tried was dead; each costs
// at most the deal search's bounds, and a shape as bad as that is rare (about 1 load in 20,000
// at high levels), so a second one almost never follows.
constexpr int MaxShapes = 8;

// Deals faces onto board, the level's shape as cached. A generated level whose shape has no deal
// the search could win within its tries gets a new shape, cached in its place, so a later loss
// re-deals the new one: a level is never handed out dead while another shape can be drawn.
void DealLevel(GameData& board, int level) {
  const bool onlyWinnable = BuildConfig::Current().onlyWinnableDeals;
  const bool generated = level >= GameResource::Instance().GameDataCount();
  for (int shape = 1;; ++shape) {
    const DealSolver::DealReport report = DealSolver::DealValues(board, level, FaceCount(), onlyWinnable);
    if (report.verdict != DealVerdict::Unwinnable) return;
    if (!generated || shape >= MaxShapes) {
      Debug::LogWarning(Debug::Format("Game: level {0}: none of {1} deals of {2} shape(s) can be won; the last is kept",
                                      {Debug::Str(level + 1), Debug::Str(report.deals), Debug::Str(shape)}));
      return;
    }
    Debug::LogWarning(Debug::Format("Game: level {0}: none of {1} deals of its shape can be won; a new shape is drawn",
                                    {Debug::Str(level + 1), Debug::Str(report.deals)}));
    board = GameResource::Instance().Get(level);
    Settings::SetCacheBoard(board);
    Settings::SetCacheLevel(level);
  }
}

}  // namespace

void Game::Init() { Application::targetFrameRate = TargetFrameRate; }

void Game::Awake() { PlayLink::InstallDefault(&GameLink::Instance()); }

void Game::Start() {
  timeCountRate = std::make_unique<TimeCountDown>(RateTimerKey, RateTimerSeconds, true);
  if (GameManager* gm = GameManager::TryInstance()) gm->StartGame();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayBackground();
}

void Game::StartGame() {
  if (GameObject* old = subObject.Get()) {
    old->SetActive(false);
    Object::Destroy(old);
  }
  GameObject* holder = GameObject::Create("SubGame");
  subObject = holder;
  subGame = holder->AddComponent<::SubGame>();
  StartLoad(Settings::CurrentLevel());
}

void Game::LoadLevel(int level) {
  if (::SubGame* sub = SubGame()) sub->ResetSave();
  StartLoad(level);
}

void Game::PlayLevel(int level) {
  {
    const Settings::Transaction group;  // the old level's boards go with the level change
    Settings::ResetData();
    Settings::SetCurrentLevel(level);
  }
  LoadLevel(level);
}

void Game::Next() { NextLevel(); }

void Game::NextLevel() {
  Settings::ResetData();
  if (::SubGame* sub = SubGame()) sub->ResetSave();
  StartLoad(Settings::CurrentLevel());
  TransitionAnalytics("next_level");
}

void Game::ReplayGame() {
  const int level = Settings::CurrentLevel() - 1;
  if (level < 0) {
    Debug::LogWarning("Game: no level before the first one to replay; replaying level 0");
  } else {
    Settings::SetCurrentLevel(level);
  }
  if (::SubGame* sub = SubGame()) sub->ResetSave();
  Settings::ResetData();
  StartLoad(Settings::CurrentLevel());
}

void Game::ReloadGame() {
  if (::SubGame* sub = SubGame()) sub->ResetSave();
  Settings::ResetData();
  StartLoad(Settings::CurrentLevel());
}

void Game::Win() {
  {
    // One commit: the stars, the cleared boards, the next level and the chest's stars, so a
    // game killed in between never has to replay a level it won or lose its stars.
    const Settings::Transaction group;
    ::SubGame* sub = SubGame();
    if (sub != nullptr) sub->Win();
    Settings::ResetData();
    Settings::SetCurrentLevel(Settings::CurrentLevel() + 1);
    if (Settings::LevelMax() < Settings::CurrentLevel()) {
      Settings::SetLevelMax(Settings::CurrentLevel());
      Settings::PostLeaderboard();
    }
    // The win screen only shows the meter climbing to what is stored here.
    if (sub != nullptr && sub->StarOffset() > 0) Settings::AddWinReward(sub->StarOffset());
  }
  LevelFinish("win");
  Analytics::LogEventString("Win", "Level", std::to_string(Settings::CurrentLevel()));
  Analytics::Flush();
}

void Game::Lose() {
  const int level = Settings::CurrentLevel();
  Analytics::LogEventString("Lose", "Level", std::to_string(level));
  LevelFinish("lose");
  Analytics::Flush();

  const Settings::Transaction group;
  if (level >= GameResource::Instance().GameDataCount() && Settings::CacheLevel() == level) {
    if (std::optional<GameData> cached = Settings::CacheBoard()) {
      DealLevel(*cached, level);
      // The new deal starts with no history: the old one would revert into the lost deal.
      Settings::ClearBoardHistory();
      Settings::SetCurrentBoard(*cached);
      return;
    }
  }
  Settings::ResetData();
}

void Game::Skip() {
  LevelFinish("skip");
  Analytics::Flush();
  {
    const Settings::Transaction group;  // the skip and what it pays, in one commit
    Settings::ResetData();
    Settings::SetCurrentLevel(Settings::CurrentLevel() + 1);
    if (Settings::LevelMax() < Settings::CurrentLevel()) {
      Settings::SetLevelMax(Settings::CurrentLevel());
      if ((Settings::LevelMax() + 1) % 5 == 0) {
        Settings::Credit(Zelto::Stock::Hint, 1, Zelto::StockReason::LevelMilestone);
        Settings::Credit(Zelto::Stock::Revert, 1, Zelto::StockReason::LevelMilestone);
        Settings::Credit(Zelto::Stock::Shuffle, 1, Zelto::StockReason::LevelMilestone);
      }
    }
  }
  if (::SubGame* sub = SubGame()) sub->ResetSave();
  StartLoad(Settings::CurrentLevel());
  TransitionAnalytics("skip");
}

void Game::StartLoad(int level) {
  // One load at a time: a second load started while the first waits for its frame would set
  // its board on top of the first one's history.
  StopCoroutine(loading);
  loading = StartCoroutine(LoadRoutine(level));
}

Routine Game::LoadRoutine(int level) {
  EventDispatcher::Instance().Dispatch(EventKey::LEVEL_LOADING);
  if (level >= GameResource::Instance().GameDataCount()) co_yield nullptr;  // the loading cover is drawn in this frame

  // A first start goes straight into the board: level 1's own tip teaches the first tap, and how
  // to play waits on the pause screen for whoever asks.
  GameManager::SetState(GameState::Playing);
  ::SubGame* sub = SubGame();
  if (sub == nullptr) {
    Debug::LogError("Game: no play component to load the level into");
    co_return;
  }
  sub->Reset();
  if (SmoothViews* tray = SmoothViews::TryInstance()) tray->Reset();

  std::optional<GameData> board = Settings::CurrentBoard();
  if (board) {
    // A board resumed after a restart or a rebuilt scene comes back with its undo history.
    if (sub->gameDatas.empty()) sub->ResumeHistory(*board);
  } else {
    board = GameResource::Instance().Get(level);
    const Settings::Transaction group;
    Settings::SetCacheBoard(*board);
    Settings::SetCacheLevel(level);
    DealLevel(*board, Settings::CurrentLevel());
  }
  board->UpdateActiveSquare();
  sub->Set(this, std::move(*board), true);
  EventDispatcher::Instance().Dispatch(EventKey::LOAD_LEVEL, sub->GameData());
  Analytics::LogEvent("level_start", {{"level", Settings::CurrentLevel()}});
  Analytics::Flush();
}

void Game::TransitionAnalytics(const std::string& placement) {
  Media::Show(Ads::Type::Banner, nullptr, nullptr);
  if (Application::internetReachability() == NetworkReachability::NotReachable) return;
  const EventData started = {{"ad_type", std::string("Banner")},
                             {"placement", placement},
                             {"result", std::string("start")},
                             {"connection", int32_t{1}}};
  Analytics::LogEvent("video_ads_started", started);
  const EventData watched = {{"ad_type", std::string("Banner")},
                             {"placement", placement},
                             {"result", std::string("watched")},
                             {"connection", int32_t{1}}};
  Analytics::LogEvent("video_ads_watch", watched);
}
