// The real main scene left alone, stepped as the window's loop runs it: each frame comes when the
// engine said the loop may wake (a frame's time when it answered less). A level with only its
// clock moving wakes for the clock's visible steps, the digits step on time and the clock loses
// no time to the sleeps; the pause screen sleeps until input; the calendar's countdown steps
// each second; a level left alone past the booster reminder wakes for the shake's moves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "EndScreensScene.h"
#include "core/Clock.h"
#include "model/GameData.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardView.h"
#include "screens/DailyRewardUI.h"
#include "screens/GamePlayUI.h"
#include "screens/Tutorial.h"

namespace {

using namespace end_screens;

struct LoopRun {
  int frames = 0;
  int draws = 0;
};

// Runs the scene as the window's loop does for `seconds`: after each frame the loop sleeps as
// long as the engine allows and the next frame is stepped by the time slept. afterFrame sees
// every frame; beforeFrame gets the time about to pass (to move a test clock along).
LoopRun RunAsTheLoop(EndScreensScene& scene, double seconds, const std::function<void()>& afterFrame = {},
                     const std::function<void(double)>& beforeFrame = {}) {
  Engine& engine = scene.harness->engine();
  const int draws = engine.DrawCount();
  LoopRun run;
  for (double passed = 0; passed < seconds;) {
    const double idle = engine.IdleSeconds();
    const double sleep = std::min(idle * 60 > 1 ? idle : 1.0 / 60.0, seconds - passed + 1e-9);
    if (beforeFrame) beforeFrame(sleep);
    TheAdsSdk().Thread().WaitIdle();
    scene.harness->StepOnce(sleep);
    passed += sleep;
    ++run.frames;
    if (afterFrame) afterFrame();
  }
  run.draws = engine.DrawCount() - draws;
  return run;
}

TEST(RestingLoopTest, ALevelWithOnlyItsClockMovingWakesForTheClocksStepsAndLosesNoTime) {
  SceneStart start;
  start.pictures = true;  // the bar's pixels decide when it next looks different
  EndScreensScene scene(start);
  GamePlayUI* screen = Object::FindObjectOfType<GamePlayUI>();
  ButtonTutotial* reminder = Object::FindObjectOfType<ButtonTutotial>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(reminder, nullptr);
  scene.Seconds(1.0);      // the board has flown in
  reminder->OnAddStack();  // the measured seconds end before the reminder's first shake

  constexpr double Seconds = 8.0;
  const float clockBefore = scene.Board().Time();
  std::string shown = screen->seconds->text();
  float barShown = screen->time->fillAmount();
  int steps = 0;
  int barSteps = 0;
  const LoopRun run = RunAsTheLoop(scene, Seconds, [&] {
    // The bar steps at each half second of the clock, just as it passes (a whole one with the
    // digits), and shows the time left rounded up to its step.
    if (const float bar = screen->time->fillAmount(); bar != barShown) {
      const double stepAt = bar * GameData::TimeMax + 0.0005;
      EXPECT_NEAR(bar * GameData::TimeMax * GamePlayUI::BarStepsPerSecond,
                  std::round(bar * GameData::TimeMax * GamePlayUI::BarStepsPerSecond), 1e-3);
      EXPECT_LT(stepAt - scene.Board().Time(), 0.004) << barShown << " -> " << bar;
      EXPECT_GE(stepAt - scene.Board().Time(), 0.0) << barShown << " -> " << bar;
      barShown = bar;
      ++barSteps;
    }
    const std::string now = screen->seconds->text();
    if (now == shown) return;
    // It changed from v to v - 1: the frame came within a few milliseconds of the clock
    // reading v - 1 (rounded to thousandths, as the label reads it).
    const double crossed = std::stoi(now) + 0.0005;
    EXPECT_LT(crossed - scene.Board().Time(), 0.004) << shown << " -> " << now;
    EXPECT_GE(crossed - scene.Board().Time(), 0.0) << shown << " -> " << now;
    shown = now;
    ++steps;
  });
  EXPECT_EQ(steps, 8) << "one step of the digits a second";
  EXPECT_EQ(barSteps, 8 * GamePlayUI::BarStepsPerSecond);
  EXPECT_NEAR(clockBefore - scene.Board().Time(), Seconds, 1e-3) << "the sleeps cost the clock no time";
  // Each wake-up is for a step of the clock, the digits' among the bar's: no frame is woken for
  // nothing (but one: a wait of the level's start that ends just before a step shows it, and the
  // clock's own wake-up for it still comes), and nothing else keeps the loop up.
  EXPECT_LE(run.frames - run.draws, 2) << run.frames << " frames, " << run.draws << " drawn";
  EXPECT_LE(run.frames, Seconds * GamePlayUI::BarStepsPerSecond + 2) << run.frames << " frames";
  EXPECT_EQ(scene.harness->engine().AwakeReason(), "");
}

TEST(RestingLoopTest, ALevelLeftAlonePastTheReminderWakesOnlyForTheShakesMovesAndTheClock) {
  SceneStart start;
  start.pictures = true;
  EndScreensScene scene(start);
  ButtonTutotial* reminder = Object::FindObjectOfType<ButtonTutotial>();
  ASSERT_NE(reminder, nullptr);
  ASSERT_FALSE(reminder->buttons.empty());
  scene.Seconds(1.0);
  reminder->OnAddStack();
  RunAsTheLoop(scene, reminder->MaxTime + 0.5);  // the first pass has begun

  // Three seconds: a shake of half a second each, its moves twenty a second, and the clock.
  constexpr double Seconds = 3.0;
  std::vector<float> angles;
  for (const Handle<Transform>& button : reminder->buttons) angles.push_back(button.Get()->LocalEulerAngles().z);
  int moves = 0;
  const LoopRun run = RunAsTheLoop(scene, Seconds, [&] {
    for (size_t i = 0; i < angles.size(); ++i) {
      const float now = reminder->buttons[i].Get()->LocalEulerAngles().z;
      if (now != angles[i]) ++moves;
      angles[i] = now;
    }
  });
  const double shakeMoves = ButtonTutotial::ShakeSeconds * ButtonTutotial::ShakeFrameRate;
  EXPECT_GE(moves, Seconds * shakeMoves - 1) << "every move of every shake is shown";
  const double clockSteps = Seconds * GamePlayUI::BarStepsPerSecond;
  EXPECT_LE(run.frames, Seconds * shakeMoves + clockSteps + 3) << run.frames << " frames, " << moves << " moves";
  EXPECT_LE(run.frames - run.draws, 3) << run.frames << " frames, " << run.draws << " drawn";
}

TEST(RestingLoopTest, ThePauseScreenSleepsUntilInput) {
  SceneStart start;
  start.pictures = true;
  EndScreensScene scene(start);
  scene.Seconds(1.0);
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Seconds(1.5);  // the screen opens
  ASSERT_EQ(scene.Stack()->FrameCount(), 1);
  // The reminder's idle seconds run out behind the screen; it waits for the screen to close.
  const LoopRun run = RunAsTheLoop(scene, 20.0);
  EXPECT_LE(run.frames, 3) << "woken only by what was already asked for before the screen opened";
  EXPECT_DOUBLE_EQ(scene.harness->engine().IdleSeconds(), Engine::UntilInput);
  // And a tap is answered in the frame it wakes: the screen closes.
  scene.Stack()->GetFrames().back()->OnCloseButtonClicked();
  EXPECT_EQ(scene.harness->engine().IdleSeconds(), 0);
}

TEST(RestingLoopTest, TheCalendarsCountdownStepsEachSecondWhileTheLoopSleeps) {
  TestClock clock{DateTime::FromParts(2027, 1, 4, 9, 0, 0, 0, 60)};
  ScopedClock useClock{clock};
  SceneStart start;
  start.level = 3;
  start.pictures = true;
  start.beforeLoad = [] { IPlayerPrefs::DeleteKey(std::string(DailyReward::DAILY_REWARD) + "0"); };
  EndScreensScene scene(start);
  scene.Seconds(1.5);
  DailyRewardUI* calendar = scene.Top<DailyRewardUI>();
  ASSERT_NE(calendar, nullptr) << "the calendar opens by itself";
  const DailyRewardView* days = calendar->gameObject->GetComponentInChildren<DailyRewardView>();
  ASSERT_NE(days, nullptr);
  clock.AdvanceSeconds(0.25);  // off the whole second
  scene.Seconds(1.0);          // the screen has opened

  std::string shown = days->text->text();
  int steps = 0;
  RunAsTheLoop(
      scene, 5.0,
      [&] {
        if (days->text->text() == shown) return;
        shown = days->text->text();
        ++steps;
      },
      [&](double seconds) { clock.AdvanceSeconds(seconds); });
  EXPECT_EQ(steps, 5) << "the countdown reads " << shown;
}

}  // namespace
