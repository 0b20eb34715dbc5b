// The pause screen on the real main scene: opened from the gameplay screen's pause button, it
// holds the clock until its slide-out has finished; Replay restarts the level from its first board.
#include <gtest/gtest.h>

#include "EndScreensScene.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/StoredJson.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/gfx/Backend.h"
#include "rewards/DailyReward.h"
#include "screens/DailyRewardUI.h"
#include "screens/GamePlayUI.h"
#include "screens/HomeUI.h"
#include "screens/PauseUI.h"
#include "screens/SettingUI.h"

namespace {

using namespace end_screens;
using Zelto::Settings;

// Null when the tap did not leave the pause screen on top of the stack, so callers assert on the
// result before using it.
PauseUI* OpenPause(EndScreensScene& scene) {
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Settle(2);
  return scene.Top<PauseUI>();
}

// Takes two tiles of the authored 3 x 3 board (one layer: every tile is uncovered).
void TakeTwoTiles(EndScreensScene& scene) {
  for (int taken = 0; taken < 2; ++taken) {
    // Each take walks the views again from the first, passing over emptied handles and hidden
    // views.
    for (const Handle<SquareView>& h : scene.Sub()->SquareViews) {
      SquareView* v = h.Get();
      if (v == nullptr || !v->gameObject->activeSelf()) continue;
      scene.TapTile(v->square->value);
      // One tap for each walk: the tap may change the views, so the loop is left before it reads
      // another one.
      break;
    }
  }
}

TEST(PauseUITest, ReplayRestartsFromTheFirstBoardAndTheClockWaitsForTheSlide) {
  EndScreensScene scene;
  scene.Seconds(1.0);
  TakeTwoTiles(scene);
  ASSERT_EQ(scene.Board().squares.size(), 2u);
  ASSERT_TRUE(scene.Sub()->CanRevert());
  const float played = scene.Sub()->timeCount;

  PauseUI* screen = OpenPause(scene);
  ASSERT_NE(screen, nullptr);
  const float clock = scene.Board().Time();
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Board().Time(), clock) << "the open pause screen holds the clock";

  const Handle<PauseUI> open(screen);
  scene.TapButton(screen, "Replay");
  scene.TapButton(screen, "Replay");  // a second tap while it slides away: the stack's veil takes it
  scene.Settle(2);
  EXPECT_EQ(scene.Count("level_finish"), 1) << "one replay";
  EXPECT_TRUE(scene.Board().squares.empty());
  EXPECT_EQ(scene.Board().SquareCount(), 9);
  EXPECT_FALSE(scene.Sub()->CanRevert()) << "a fresh history: nothing to take back";
  EXPECT_TRUE(GameManager::IsState(GameState::Playing));

  // Halfway through the slide the screen is still on the stack and the clock still waits.
  scene.Seconds(0.25);
  EXPECT_TRUE(open);
  EXPECT_EQ(scene.Stack()->FrameCount(), 1);
  EXPECT_EQ(scene.Sub()->timeCount, 0.0f);
  scene.Seconds(0.35);
  EXPECT_FALSE(open);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  scene.Seconds(0.5);
  EXPECT_GT(scene.Sub()->timeCount, 0.4f);

  const std::vector<Event> events = scene.Events();
  const Event* finish = nullptr;
  for (const Event& e : events)
    if (e.name == "level_finish") finish = &e;
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->parameters["level"], 1);
  EXPECT_EQ(finish->parameters["result"], "replay");
  EXPECT_NEAR(finish->parameters["time"].get<float>(), played, 0.05f);
}

// Home leads to the opening scene: the stored level on its plate, the calendar, the quests and
// the settings a tap away and closed again by Back, Back on the bare screen doing nothing, and
// PLAY back to the board. Every press a real tap on the button of that name.
TEST(PauseUITest, ResumeSlidesOutAndHomeOpensTheOpeningScene) {
  EndScreensScene scene;
  scene.Seconds(0.5);
  PauseUI* screen = OpenPause(scene);
  ASSERT_NE(screen, nullptr);
  const Handle<PauseUI> open(screen);
  scene.TapButton(screen, "Resume");
  scene.Seconds(0.4);
  EXPECT_TRUE(open);
  scene.Seconds(0.2);
  EXPECT_FALSE(open);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);

  screen = OpenPause(scene);
  ASSERT_NE(screen, nullptr);
  const Handle<Game> before(scene.game());
  scene.TapButton(screen, "Home");
  scene.Settle(3);
  EXPECT_FALSE(before) << "the board's scene is gone";
  EXPECT_EQ(scene.game(), nullptr) << "no level loads behind the opening scene";
  HomeUI* home = HomeUI::TryInstance();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Engine::Current().ActiveSceneIndex(), HomeUI::SceneIndex);
  ASSERT_NE(home->levelLabel.Get(), nullptr);
  EXPECT_EQ(home->levelLabel->text(), Texts::Fill(Texts::LevelNumber, 2)) << "the stored level, as the player counts";
  const auto back = [&scene] {
    Input::FeedFunctionKey(BackendCallbacks::BackKey);
    scene.Seconds(1.0);
  };
  back();
  EXPECT_EQ(HomeUI::TryInstance(), home) << "Back on the opening scene leaves it as it is";
  EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "and asks nothing";

  //  button      screen it opens
  const std::pair<const char*, const char*> opens[] = {
      {"Daily", "DailyRewardUI"},
      {"Quests", "QuestUI"},
      {"Settings", "SettingUI"},
  };
  for (const auto& [button, opened] : opens) {
    scene.TapButton(home, button);
    scene.Seconds(0.6);
    ASSERT_NE(scene.Stack()->Current(), nullptr) << button;
    EXPECT_TRUE(scene.Stack()->Current()->gameObject->name.starts_with(opened)) << button;
    EXPECT_EQ(scene.Stack()->FrameCount(), 1) << button;
    back();
    EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "Back closes the " << opened;
    EXPECT_EQ(HomeUI::TryInstance(), home);
  }

  scene.TapButton(home, "Play");
  scene.Seconds(1.0);
  EXPECT_EQ(HomeUI::TryInstance(), nullptr);
  ASSERT_NE(scene.game(), nullptr) << "PLAY opens the board";
  EXPECT_EQ(Settings::CurrentLevel(), 1);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
}

TEST(PauseUITest, HomeComesBackToTheSameBoardWithItsHistory) {
  EndScreensScene scene;
  scene.Seconds(1.0);
  TakeTwoTiles(scene);
  scene.Seconds(1.0);
  const std::string tiles = ToJson(scene.Board().boardDatas.front());
  std::vector<int> tray;
  for (const SquareRef& tile : scene.Board().squares) tray.push_back(tile->value);
  const size_t history = scene.Sub()->gameDatas.size();
  ASSERT_EQ(tray.size(), 2u);

  PauseUI* screen = OpenPause(scene);
  ASSERT_NE(screen, nullptr);
  const float clock = scene.Board().Time();
  const Handle<SubGame> before(scene.Sub());
  scene.TapButton(screen, "Home");
  scene.Seconds(1.0);
  ASSERT_FALSE(before) << "the opening scene replaced the board's";
  ASSERT_NE(HomeUI::TryInstance(), nullptr);
  scene.TapButton(HomeUI::TryInstance(), "Play");
  scene.Seconds(0.5);
  ASSERT_NE(scene.Sub(), nullptr);
  EXPECT_EQ(ToJson(scene.Board().boardDatas.front()), tiles);
  std::vector<int> trayAfter;
  for (const SquareRef& tile : scene.Board().squares) trayAfter.push_back(tile->value);
  EXPECT_EQ(trayAfter, tray);
  EXPECT_EQ(scene.Sub()->gameDatas.size(), history) << "the moves can still be taken back";
  EXPECT_LE(scene.Board().Time(), clock);
  EXPECT_GT(scene.Board().Time(), clock - 1.6f) << "the clock goes on from where it stood";
}

}  // namespace

namespace {

// A day's reward claimed on the opening scene, where no board and no booster row is there for the
// prize to fly to: it is paid, the calendar closes by itself, and nothing is logged as wrong.
TEST(PauseUITest, ADailyRewardClaimedOnTheOpeningScenePaysAndCloses) {
  SceneStart start;
  start.beforeLoad = [] { IPlayerPrefs::DeleteKey(std::string(DailyReward::DAILY_REWARD) + "0"); };
  EndScreensScene scene(start);
  scene.Seconds(2.0);
  // The calendar opened by itself on the board at the day's first start: leave it unclaimed.
  scene.Stack()->DismissAllFrames();
  scene.Settle(2);
  PauseUI* screen = OpenPause(scene);
  ASSERT_NE(screen, nullptr);
  scene.TapButton(screen, "Home");
  scene.Settle(3);
  HomeUI* home = HomeUI::TryInstance();
  ASSERT_NE(home, nullptr);

  ScopedLogCapture log;
  scene.TapButton(home, "Daily");
  scene.Seconds(0.6);
  auto* calendar = scene.Top<DailyRewardUI>();
  ASSERT_NE(calendar, nullptr);
  const int shuffles = Settings::Shuffle();
  scene.TapButton(calendar, "Claim");
  scene.Seconds(DailyRewardUI::CloseDelay + 1.0);
  EXPECT_GT(Settings::Shuffle(), shuffles) << "the prize is paid";
  EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "and the calendar closes by itself";
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(HomeUI::TryInstance(), home);
}

}  // namespace

// Once the pause screen has asked to leave, a tap on another of its buttons does nothing, even a
// second finger lifted in the same frame: it neither opens a screen over one that is going nor
// keeps the clock stopped behind it.
TEST(PauseUITest, ASecondFingerOnSettingsAsResumeClosesOpensNothing) {
  EndScreensScene scene;
  scene.Seconds(1.0);
  PauseUI* screen = OpenPause(scene);
  ASSERT_NE(screen, nullptr);
  const Vector2 resume = EndScreensScene::ScreenCentre(EndScreensScene::Find(screen->gameObject, "Resume"));
  const Vector2 settings = EndScreensScene::ScreenCentre(EndScreensScene::Find(screen->gameObject, "Settings"));
  scene.harness->Press(resume, 1);
  scene.harness->Press(settings, 2);
  scene.harness->Step();
  scene.harness->Release(resume, 1);
  scene.harness->Release(settings, 2);
  scene.harness->Step();
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_EQ(Object::FindObjectOfType<SettingUI>(), nullptr);
}
