// Revive through the rewarded video. The hints run while the game still stands lost, so their
// settles decide nothing; the tray is judged again once play resumes.
#include "screens/LoseUI.h"

#include <string>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "board_view/SmoothViews.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "model/GameData.h"
#include "persistence/Settings.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "screens/RateMePopup.h"
#include "screens/RewardedVideo.h"

using Zelto::Settings;

namespace {

SubGame* CurrentSub() {
  Game* game = Game::Instance();
  return game != nullptr ? game->SubGame() : nullptr;
}

}  // namespace

void LoseUI::Revive() {
  Analytics::LogEvent("boosters", {{"type", std::string("revive")}});
  if (!Media::RewardedLoaded()) {
    RewardedVideo::ShowAdsNotLoad();
    return;
  }
  RewardedVideo::LogAvailable("click_button_revive", true);
  const Handle<LoseUI> self(this);
  Media::Show(
      Ads::Type::Rewarded,
      [self] {
        MainThreadDispatcher::Run(ReviveRoutine());
        if (LoseUI* screen = self.Get()) screen->OnCloseButtonClicked();
        RewardedVideo::LogWatch("revive", "Watched");
      },
      [] { RewardedVideo::LogWatch("revive", "Close"); });
}

Routine LoseUI::ReviveRoutine() {
  SubGame* sub = CurrentSub();
  GameData* board = sub != nullptr ? sub->GameData() : nullptr;
  if (board == nullptr) co_return;
  const Handle<SubGame> play(sub);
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
  board->CountLimit = GameData::DefaultCountLimit;
  GameManager::SetState(GameState::Playing);
  // The hints' settles ran in the lost state: a board they cleared, or a tray still full, would
  // otherwise wait for a tap that can never come.
  if (SmoothViews* tray = SmoothViews::Instance()) tray->Recheck();
}

void LoseUI::RePlay() {
  OnCloseButtonClicked();
  if (Game* game = Game::Instance()) game->ReloadGame();
}

void LoseUI::Rate() { RateMePopup::RateOrSaySo(); }

void LoseUI::ShowLevelView() {}
