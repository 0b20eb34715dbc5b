// The built-in player. Its choice of tile is a simple greedy one (complete a set in the tray,
// else add to a face already there, else start the face with the most uncovered copies), which
// is enough to win most early levels and to lose some later ones, so both ends get exercised.
// With --player solver it taps the deal search's winning line instead, and the greedy rule only
// where the search has no line.
#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

#include "ads/Media.h"
#include "board_view/SquareView.h"
#include "core/EventDispatcher.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "model/GameData.h"
#include "persistence/Settings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Backend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "rewards/QuestView.h"
#include "rewards/SpinerController.h"
#include "scenes/AdOverlay.h"
#include "screen_stack/StackUI.h"
#include "screens/DailyRewardUI.h"
#include "screens/HomeUI.h"
#include "screens/PauseUI.h"
#include "screens/QuestUI.h"
#include "screens/RippleButton.h"
#include "screens/Tooltip.h"
#include "screens/Tutorial.h"
#include "screens/WinUI.h"

namespace {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[at];
}

// The screen pixel at the centre of a UI element, for either canvas mode.
Vector2 ScreenCentre(const Component& button) {
  const auto* rect = button.rectTransform();
  if (rect == nullptr) return {};
  const auto corners = rect->GetWorldCorners();
  Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, corners[0].z};
  const UI::Canvas* canvas = button.GetComponentInParent<UI::Canvas>();
  if (canvas != nullptr && const_cast<UI::Canvas*>(canvas)->rootCanvas() != nullptr)
    canvas = const_cast<UI::Canvas*>(canvas)->rootCanvas();
  if (canvas != nullptr && canvas->renderMode() != UI::RenderMode::ScreenSpaceOverlay) {
    if (Camera* camera = Camera::main()) centre = camera->WorldToScreenPoint(centre);
  }
  return {centre.x, centre.y};
}

// How much a button looks like the way onwards from a screen; 0 for buttons a player in a hurry
// leaves alone (rating, restarting a won level). Confirm answers the notice that progress can't
// be saved, which would otherwise hold the player on a read-only or full store. Revive counts only while a video is
// ready, so a player without one replays instead of waiting for the notice again.
int ButtonPreference(std::string_view name) {
  if (name == "Revive") return Media::RewardedLoaded() ? 7 : 0;
  static const std::pair<const char*, int> names[] = {
      {"Next", 6}, {"Collect", 6}, {"Open", 6},    {"Accept", 5}, {"Play", 5},   {"Continue", 5}, {"OK", 4},
      {"Ok", 4},   {"Later", 4},   {"Confirm", 4}, {"Close", 3},  {"Replay", 2}, {"Yes", 1}};
  for (const auto& [key, score] : names)
    if (name == key) return score;
  return 0;
}

// The first shown, pressable ripple button of that object name under root, or none.
RippleButton* PressableUnder(const Component* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  for (RippleButton* button : root->gameObject->GetComponentsInChildren<RippleButton>())
    if (button->gameObject->name == name && button->interactable && button->isActiveAndEnabled()) return button;
  return nullptr;
}

// The first pressable ripple button of that object name in the scene, or none.
RippleButton* PressableNamed(std::string_view name) {
  for (RippleButton* button : Object::FindObjectsOfType<RippleButton>())
    if (button->gameObject->name == name && button->interactable) return button;
  return nullptr;
}

// What every prize pays into: the booster stocks (the coins are the shuffle stock). A claim has
// paid when this rose.
int64_t Wallet() {
  return static_cast<int64_t>(Zelto::Settings::Hint()) + Zelto::Settings::Revert() + Zelto::Settings::Shuffle() +
         Zelto::Settings::RemoveBlock();
}

}  // namespace

Autoplay::Autoplay(const AppOptions& options, IBackend& backend_)
    : levelsWanted(options.autoplay),
      solverPlayer(options.solverPlayer),
      screenshotDir(options.screenshotDir),
      backend(backend_) {
  if (!screenshotDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(screenshotDir, error);
  }
  lastFrameAt = backend.Now();
  if (Active())
    for (EventKey key : {EventKey::ON_HINT, EventKey::ON_SHUFFLE, EventKey::ON_REVERT})
      EventDispatcher::Instance().AddListener(key, EventCallback::Of<&Autoplay::OnBoosterEffect>(this));
}

Autoplay::~Autoplay() {
  if (Active())
    for (EventKey key : {EventKey::ON_HINT, EventKey::ON_SHUFFLE, EventKey::ON_REVERT})
      EventDispatcher::Instance().RemoveListener(key, EventCallback::Of<&Autoplay::OnBoosterEffect>(this));
}

void Autoplay::OnBoosterEffect() {
  // The revive's own hints run while the level still stands lost: they are the revive's effect,
  // not a booster's.
  if (GameManager::gameState == GameState::Playing) ++boosters;
}

void Autoplay::ExpectCredit(int* counter) {
  creditCounter = counter;
  walletBeforeClaim = Wallet();
  framesWaitingForCredit = 0;
}

void Autoplay::CheckCredit() {
  if (creditCounter == nullptr) return;
  if (Wallet() > walletBeforeClaim) {
    ++*creditCounter;
    creditCounter = nullptr;
  } else if (++framesWaitingForCredit > ScreenButtonDelay) {
    creditCounter = nullptr;  // the tap paid nothing
  }
}

void Autoplay::SaveShot(const char* what) {
  if (screenshotDir.empty()) return;
  char name[64];
  if (attempt > 1) {
    std::snprintf(name, sizeof name, "level-%03d-%s-%d.png", shownLevel, what, attempt);
  } else {
    std::snprintf(name, sizeof name, "level-%03d-%s.png", shownLevel, what);
  }
  backend.SavePng((std::filesystem::path(screenshotDir) / name).string());
}

void Autoplay::Tap(Vector2 screen) {
  backend.InjectPointer(RawPointer{1, screen, RawPointer::Kind::Down, false});
  backend.InjectPointer(RawPointer{1, screen, RawPointer::Kind::Up, false});
}

SquareView* Autoplay::ChooseTile(int& chosenScore) const {
  chosenScore = -1;
  std::vector<SquareView*> open;
  for (SquareView* view : Object::FindObjectsOfType<SquareView>())
    if (view->Actived()) open.push_back(view);
  if (open.empty()) return nullptr;
  std::map<int32_t, int> inTray;
  std::map<int32_t, int> onTop;
  if (const GameData* board = open.front()->GameData())
    for (const auto& tile : board->squares) ++inTray[tile->value];
  for (SquareView* view : open) ++onTop[view->square->value];
  SquareView* best = nullptr;
  int bestScore = -1;
  for (SquareView* view : open) {
    const int32_t face = view->square->value;
    const int held = inTray[face];
    const int score = held >= 2 ? 1000 : held == 1 ? 500 + onTop[face] : 10 * std::min(onTop[face], 3) + 1;
    if (score > bestScore) {
      bestScore = score;
      best = view;
    }
  }
  chosenScore = bestScore;
  return best;
}

SquareView* Autoplay::PlannedTile(bool& waiting) {
  waiting = false;
  std::vector<SquareView*> views = Object::FindObjectsOfType<SquareView>();
  const GameData* board = nullptr;
  for (SquareView* view : views)
    if ((board = view->GameData()) != nullptr) break;
  if (board == nullptr) return nullptr;
  // Groups leave the tray when its pictures rest; the line counts on them gone.
  if (!board->GetPair().empty()) {
    waiting = true;
    return nullptr;
  }
  const auto cellAt = [&](const TilePlace& p) -> const Square* {
    if (p.layer < 0 || p.layer >= static_cast<int32_t>(board->boardDatas.size())) return nullptr;
    return board->boardDatas[static_cast<size_t>(p.layer)].board.At(p.cx, p.cy);
  };
  // On the line when exactly its untapped tiles are left (a tap that missed, or hit another tile,
  // or a revive's hint, leaves another board) and the next of them is uncovered.
  const auto onLine = [&] {
    if (board != planBoard || planned >= plan.size()) return false;
    if (board->SquareCount() != static_cast<int32_t>(plan.size() - planned)) return false;
    for (size_t i = planned; i < plan.size(); ++i) {
      const Square* cell = cellAt(plan[i]);
      if (cell == nullptr || cell->value == 0) return false;
    }
    return cellAt(plan[planned])->MayTake();
  };
  if (!onLine()) {
    DealSolution solution = DealSolver::Solve(*board);
    plan = std::move(solution.line);
    planned = 0;
    planBoard = board;
    if (!onLine()) return nullptr;
  }
  const Square* next = cellAt(plan[planned]);
  for (SquareView* view : views) {
    if (view->square != next) continue;
    ++planned;
    return view;
  }
  return nullptr;
}

std::string Autoplay::TapScreenButton() {
  StackUI* stack = StackUI::TryInstance();
  MonoFrame* top = stack != nullptr ? stack->Current() : nullptr;
  if (top == nullptr) return {};
  // Screens use plain buttons and ripple buttons; either is tapped where it is drawn.
  const Component* best = nullptr;
  int bestScore = -1;
  auto consider = [&](const Component* button, bool interactable) {
    if (!interactable || !button->isActiveAndEnabled()) return;
    const int score = ButtonPreference(button->gameObject->name);
    if (score == 0) return;
    if (score > bestScore) {
      bestScore = score;
      best = button;
    }
  };
  for (UI::Button* button : top->gameObject->GetComponentsInChildren<UI::Button>())
    consider(button, button->interactable());
  for (RippleButton* button : top->gameObject->GetComponentsInChildren<RippleButton>())
    consider(button, button->interactable);
  if (best == nullptr) return {};
  Tap(ScreenCentre(*best));
  ++buttonTaps;
  return best->gameObject->name;
}

bool Autoplay::TapNotice() {
  // The privacy notice stands above everything, outside the screen stack, until it is accepted.
  RippleButton* accept = PressableNamed("Accept");
  if (accept == nullptr) {
    framesWithNotice = 0;
    return false;
  }
  if (++framesWithNotice < ScreenButtonDelay) return true;
  framesWithNotice = 0;
  Tap(ScreenCentre(*accept));
  ++buttonTaps;
  return true;
}

bool Autoplay::TapHome() {
  HomeUI* home = HomeUI::TryInstance();
  if (home == nullptr) {
    framesAtHome = 0;
    return false;
  }
  const StackUI* stack = StackUI::TryInstance();
  if (home->Leaving() || (stack != nullptr && stack->FrameCount() > 0)) return true;
  if (++framesAtHome < ScreenButtonDelay) return true;
  RippleButton* play = PressableUnder(home, "Play");
  if (play == nullptr) return true;
  if (!screenshotDir.empty()) Shot("home.png");
  framesAtHome = 0;
  Tap(ScreenCentre(*play));
  ++buttonTaps;
  return true;
}

bool Autoplay::TapOnTop(std::string_view name) {
  StackUI* stack = StackUI::TryInstance();
  MonoFrame* top = stack != nullptr ? stack->Current() : nullptr;
  if (top == nullptr) return false;
  for (RippleButton* button : top->gameObject->GetComponentsInChildren<RippleButton>()) {
    if (button->gameObject->name != name || !button->interactable || !button->isActiveAndEnabled()) continue;
    Tap(ScreenCentre(*button));
    ++buttonTaps;
    return true;
  }
  return false;
}

bool Autoplay::TourSettings(bool screenOpen) {
  if (screenshotDir.empty() || tour == Tour::Done) return false;
  StackUI* stack = StackUI::TryInstance();
  MonoFrame* top = stack != nullptr ? stack->Current() : nullptr;
  const std::string topName = top != nullptr ? top->gameObject->name : std::string();
  ++tourFrames;
  constexpr int StepFrames = 60;  // a second on each screen, its slide-in over
  switch (tour) {
    case Tour::Waiting:
      if (screenOpen || framesInLevel < PlayShotFrame + 10 || GameManager::gameState != GameState::Playing)
        return false;
      if (RippleButton* pause = PressableNamed("Pause")) {
        Tap(ScreenCentre(*pause));
        ++buttonTaps;
        tour = Tour::Paused;
        tourFrames = 0;
        return true;
      }
      tour = Tour::Done;
      return false;
    case Tour::Paused:
      if (tourFrames < StepFrames) return true;
      tourFrames = 0;
      tour = TapOnTop("Settings") ? Tour::InSettings : Tour::Closing;
      return true;
    case Tour::InSettings:
      if (tourFrames < StepFrames) return true;
      if (topName.rfind("SettingUI", 0) == 0) SaveShot("settings");
      TapOnTop("Done");
      tourFrames = 0;
      tour = Tour::Closing;
      return true;
    case Tour::Closing:
      if (tourFrames < StepFrames) return true;
      // Home and back: the opening scene's picture, and PLAY brings the same board back.
      if (topName.rfind("PauseUI", 0) == 0 && !TapOnTop("Home")) TapOnTop("Resume");
      tour = Tour::Done;
      return true;
    case Tour::Done:
      break;
  }
  return false;
}

bool Autoplay::TapHint() {
  RippleButton* hint = PressableNamed("Hint");
  if (hint == nullptr) return false;
  Tap(ScreenCentre(*hint));
  return true;
}

bool Autoplay::FollowTutorial() {
  if (framesInLevel <= 1) {
    stepTwoThisLevel = Tutorial::RotationStepDue();
    framesWaitingForTip = 0;
  }
  const bool stepOne = !Tutorial::RemoveBlock();
  const bool stepTwo = !stepOne && stepTwoThisLevel && !Tutorial::RotationBlock();
  Tooltip* tip = Tooltip::TryInstance();
  if ((!stepOne && !stepTwo) || tip == nullptr) return false;
  if (!tip->Visible()) {
    framesWithTip = 0;
    return ++framesWaitingForTip < TipWaitFrames;
  }
  ++framesWithTip;
  if (framesWithTip == TipShotFrame && !screenshotDir.empty()) {
    char name[80];
    std::snprintf(name, sizeof name, "level-%03d-tutorial-%s.png", shownLevel,
                  stepOne ? "remove-block" : "rotation-block");
    backend.SavePng((std::filesystem::path(screenshotDir) / name).string());
  }
  if (framesWithTip < TipFollowFrame) return true;
  framesWithTip = 0;
  if (stepOne) {
    SquareView* tile = Tutorial::FirstTile();
    Camera* camera = Camera::main();
    if (tile == nullptr || camera == nullptr) return false;
    const Vector3 screen = camera->WorldToScreenPoint(tile->transform->Position());
    Tap({screen.x, screen.y});
    ++taps;
  } else {
    if (!TapHint()) return false;
    ++hintsInLevel;
  }
  ++tutorialSteps;
  framesSinceAction = 0;
  return true;
}

void Autoplay::Shot(const std::string& name) {
  if (!screenshotDir.empty()) backend.SavePng((std::filesystem::path(screenshotDir) / name).string());
}

bool Autoplay::HandleRewards() {
  StackUI* stack = StackUI::TryInstance();
  MonoFrame* top = stack != nullptr ? stack->Current() : nullptr;
  const bool settled = ++framesOnRewards >= ScreenButtonDelay;
  const auto tap = [this](RippleButton* button) {
    Tap(ScreenCentre(*button));
    ++buttonTaps;
    framesOnRewards = 0;
    framesSinceAction = 0;
  };
  if (auto* calendar = dynamic_cast<DailyRewardUI*>(top)) {
    if (!settled) return true;
    if (RippleButton* claim = PressableUnder(calendar, "Claim")) {
      if (!calendarShot) Shot("daily-reward.png");
      calendarShot = true;
      tap(claim);
      ExpectCredit(&dailyClaims);
    } else if (RippleButton* close = PressableUnder(calendar, "Close")) {
      tap(close);
    }
    return true;
  }
  if (auto* quests = dynamic_cast<QuestUI*>(top)) {
    questScreenSeen = true;
    if (!settled) return true;
    if (RippleButton* claim = PressableUnder(quests, "Claim")) {
      if (!questsShot) Shot("quests.png");
      questsShot = true;
      tap(claim);
      ExpectCredit(&questClaims);
    } else if (RippleButton* close = PressableUnder(quests, "Close")) {
      tap(close);
    }
    return true;
  }
  if (auto* pause = dynamic_cast<PauseUI*>(top); pause != nullptr && questVisit) {
    if (!settled) return true;
    // There on the way to the quests, or back from them: Quests once, then Resume.
    RippleButton* next = PressableUnder(pause, questScreenSeen ? "Resume" : "Quests");
    if (next == nullptr) return true;
    if (questScreenSeen) {
      questVisit = false;
      questScreenSeen = false;
      framesSinceQuests = 0;
    }
    tap(next);
    return true;
  }
  if (auto* win = dynamic_cast<WinUI*>(top)) {
    SpinerController* wheel = win->gameObject->GetComponentInChildren<SpinerController>();
    if (wheel != nullptr && wheel->Spinning()) {
      // The prize is credited as the wheel starts; it lands after five seconds, pictured once it has.
      if (!spinSeen) ++spins;
      spinSeen = true;
      framesOnRewards = 0;
      return true;
    }
    if (wheel != nullptr && spinSeen && framesOnRewards == 1) SaveShot("wheel-spun");
    RippleButton* spin = !spunThisWin ? PressableUnder(win, "Spin") : nullptr;
    if (spin == nullptr || !settled) return spin != nullptr;
    SaveShot("wheel");
    spunThisWin = true;
    tap(spin);
    return true;
  }
  // In play with a quest step to claim: the way to it goes through the pause screen.
  // The flag is looked at twice a second, so a visit just made waits for it to be looked at again.
  if (top == nullptr && !questVisit && ++framesSinceQuests > 2 * QuestBadge::CheckEveryFrames &&
      GameManager::gameState == GameState::Playing) {
    RippleButton* pause = PressableNamed("Pause");
    bool flagged = false;
    if (pause != nullptr)
      for (Transform* child : pause->transform->Children())
        flagged = flagged || (child->gameObject->name == "QuestFlag" && child->gameObject->activeSelf());
    if (flagged) {
      questVisit = true;
      tap(pause);
      return true;
    }
  }
  framesOnRewards = 0;
  return false;
}

void Autoplay::LevelEnded(bool won) {
  if (won) {
    ++wins;
    levelSeconds.push_back(framesInLevel / 60.0);
    if (Game* game = Game::TryInstance())
      if (SubGame* play = game->SubGame())
        if (const GameData* board = play->GameData()) stars += board->GetReview();
  }
  lost = !won;
  spunThisWin = false;
  spinSeen = false;
  endShotPending = !screenshotDir.empty();
  levelOver = true;
}

bool Autoplay::AfterFrame(Engine&) {
  const double now = backend.Now();
  const double step = std::max(0.0, now - lastFrameAt) / FrameStepSeconds;
  ++frameSteps[static_cast<size_t>(std::min(step, static_cast<double>(FrameSteps)))];
  ++frameCount;
  lastFrameAt = now;
  ++framesInLevel;
  ++framesSinceAction;
  if (framesInLevel > StuckFrames) {
    stuck = true;
    return true;
  }

  const GameState state = GameManager::gameState;
  if (!screenshotDir.empty() && !levelOver && framesInLevel == 1) {
    // Pictures are named after the level the player sees on the top bar; one played again gets "-2", ...
    shownLevel = Zelto::Settings::CurrentLevel() + 1;
    attempt = ++attempts[shownLevel];
  }
  CheckCredit();
  if (!levelOver && (state == GameState::Win || state == GameState::Lose)) {
    LevelEnded(state == GameState::Win);
    framesSinceAction = 0;
    return false;
  }
  if (Object::FindObjectOfType<AdOverlay>() != nullptr) return false;  // a video plays to its end
  if (TapNotice()) return false;
  // The opening scene (Home from the pause screen): no level in play until PLAY.
  if (TapHome()) return false;
  if (HandleRewards()) return false;
  StackUI* stack = StackUI::TryInstance();
  const bool screenOpen = stack != nullptr && stack->FrameCount() > 0;
  if (levelOver) {
    if (state == GameState::Playing && !screenOpen) {
      // Back in play: a revive goes on with the same level, anything else starts the next one.
      levelOver = false;
      if (lost) {
        ++revives;  // granted: the lost level is in play again
      } else {
        framesInLevel = 0;
        hintsInLevel = 0;
        playShotTaken = false;
      }
      lost = false;
      return wins + losses >= levelsWanted;
    }
    if (screenOpen && framesSinceAction >= ScreenButtonDelay) {
      if (endShotPending) {
        // The end screen as the player sees it, before its button is tapped.
        SaveShot(lost ? "lose" : "win");
        endShotPending = false;
      }
      const std::string pressed = TapScreenButton();
      if (pressed == "Replay" && lost) {
        ++losses;
        lost = false;
        framesInLevel = 0;
        hintsInLevel = 0;
        playShotTaken = false;
      }
      framesSinceAction = 0;
    } else if (!screenOpen && framesSinceAction > 4 * ScreenButtonDelay && onLevelOver) {
      // The end screen never opened (its template is missing): move on through the level flow.
      if (lost) ++losses;
      lost = false;
      playShotTaken = false;
      onLevelOver(state == GameState::Win);
      framesSinceAction = 0;
    }
    return false;
  }
  if (wins + losses >= levelsWanted) return true;

  if (TourSettings(screenOpen)) return false;
  if (screenOpen) {
    if (++framesWithScreen >= ScreenButtonDelay) {
      TapScreenButton();
      framesWithScreen = 0;
    }
    return false;
  }
  framesWithScreen = 0;
  if (state != GameState::Playing) return false;
  if (!screenshotDir.empty() && !playShotTaken && framesInLevel >= PlayShotFrame) {
    // The board itself, once it has flown in and every popup over it has been answered.
    SaveShot("play");
    playShotTaken = true;
  }
  if (FollowTutorial()) return false;
  if (framesSinceAction < TapEveryFrames) return false;
  int score = 0;
  bool waiting = false;
  SquareView* tile = solverPlayer ? PlannedTile(waiting) : nullptr;
  if (waiting) return false;
  if (tile != nullptr)
    score = 1000;  // on the line: no hint wanted
  else
    tile = ChooseTile(score);
  // Nothing in the tray to join and the tray filling up: a hint is worth its stock.
  const GameData* board = tile != nullptr ? tile->GameData() : nullptr;
  if (score < 500 && board != nullptr && hintsInLevel < MaxHintsPerLevel &&
      static_cast<int>(board->squares.size()) >= board->CountLimit - 2 && TapHint()) {
    ++hintsInLevel;
    framesSinceAction = 0;
    return false;
  }
  if (tile != nullptr) {
    Camera* camera = Camera::main();
    if (camera == nullptr) return false;
    const Vector3 screen = camera->WorldToScreenPoint(tile->transform->Position());
    Tap({screen.x, screen.y});
    ++taps;
    framesSinceAction = 0;
  }
  return false;
}

double Autoplay::FramePercentile(double p) const {
  if (frameCount == 0) return 0;
  // The same rank as the sorted-list percentile: the value at index p * (n - 1), rounded.
  const uint64_t rank = static_cast<uint64_t>(p * static_cast<double>(frameCount - 1) + 0.5);
  uint64_t seen = 0;
  for (size_t i = 0; i < frameSteps.size(); ++i) {
    seen += frameSteps[i];
    if (seen > rank) return (static_cast<double>(i) + 0.5) * FrameStepSeconds;
  }
  return static_cast<double>(FrameSteps) * FrameStepSeconds;
}

int Autoplay::Finish() {
  const int played = wins + losses;
  std::printf(
      "autoplay: %d of %d levels played: %d won, %d lost; %d stars, %d revives, %d boosters used; "
      "%d tile taps, %d button taps, %d tutorial steps%s\n",
      played, levelsWanted, wins, losses, stars, revives, boosters, taps, buttonTaps, tutorialSteps,
      stuck ? "; stopped: no level ended for four minutes" : "");
  std::printf("autoplay: rewards: %d daily %s claimed, %d wheel %s, %d quest %s claimed\n", dailyClaims,
              dailyClaims == 1 ? "reward" : "rewards", spins, spins == 1 ? "spin" : "spins", questClaims,
              questClaims == 1 ? "step" : "steps");
  std::printf("autoplay: frame time p50 %.2f ms, p99 %.2f ms over %llu frames; level time p50 %.1f s\n",
              FramePercentile(0.5) * 1000, FramePercentile(0.99) * 1000, static_cast<unsigned long long>(frameCount),
              Percentile(levelSeconds, 0.5));
  return stuck || played < levelsWanted ? 1 : 0;
}
