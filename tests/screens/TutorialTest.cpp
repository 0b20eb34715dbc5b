// The tutorial, its tooltip and the booster reminder on the real main scene: both steps taught
// and finished by real taps, the tip kept on the canvas, a win clearing it, a scene without a
// tooltip, and the reminder's timeline with what stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EndScreensScene.h"
#include "board_view/SquareView.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Text.h"
#include "rewards/DailyReward.h"
#include "screens/DailyRewardUI.h"
#include "screens/GamePlayUI.h"
#include "screens/PlayLink.h"
#include "screens/PrivacyStatement.h"
#include "screens/Tooltip.h"
#include "screens/Tutorial.h"

namespace {

using namespace end_screens;

SceneStart NewPlayer(std::vector<std::string> levels = {}) {
  SceneStart start;
  start.newPlayer = true;
  if (!levels.empty()) start.levels = std::move(levels);
  return start;
}

std::string TipText() {
  Tooltip* tip = Tooltip::TryInstance();
  return tip != nullptr && tip->content.Get() != nullptr ? tip->content->text() : std::string();
}

// The screen x of the pointer's tip (the bottom centre of its picture).
float PointerScreenX() {
  RectTransform* pointer = Tooltip::Instance()->point.Get();
  const auto corners = pointer->GetWorldCorners();
  const UI::Canvas* canvas = pointer->GetComponentInParent<UI::Canvas>();
  return canvas->WorldToScreen({(corners[0].x + corners[3].x) / 2, corners[0].y, 0}).x;
}

float ScreenX(Vector3 world) { return Camera::main()->WorldToScreenPoint(world).x; }

// Loads level (counted from 1, as the level label shows it) fresh, as the level list does.
void LoadAsThePlayerCounts(int level) { ASSERT_TRUE(PlayLink::Current().PlayLevel(level - 1)); }

// The tile step on the first board, the Hint step only on the first board where a Hint pays.
TEST(TutorialTest, ANewPlayerIsTaughtBothStepsByTheTipsAndFinishesThemByRealTaps) {
  // A generated level of several layers: the first tile in build order lies covered, so the tip
  // must point past it.
  SceneStart start = NewPlayer();
  start.level = 7;
  EndScreensScene scene(start);
  Tooltip* tip = Tooltip::TryInstance();
  ASSERT_NE(tip, nullptr);
  scene.Seconds(0.3);
  ASSERT_TRUE(tip->Visible()) << "the tip comes once the board has flown in";
  EXPECT_EQ(TipText(), Texts::Get(Texts::TipFirstTap));
  SquareView* first = Tutorial::FirstTile();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Actived()) << "the first step points at a tile that can be taken";
  ASSERT_FALSE(Tutorial::SquareViews().empty());
  EXPECT_FALSE(Tutorial::SquareViews().front()->Actived()) << "the first view in build order lies covered";
  EXPECT_NEAR(PointerScreenX(), ScreenX(first->transform->Position()), 2.0f);

  scene.harness->TapWorld(first->transform->Position());
  scene.Settle(2);
  EXPECT_TRUE(Tutorial::RemoveBlock());
  EXPECT_FALSE(Tutorial::RotationBlock());
  EXPECT_FALSE(tip->Visible()) << "the finished step takes its tip away";

  // The boards before the first one where a Hint pays teach no booster.
  for (int level : {2, 8, Tutorial::HintTipLevel - 1}) {
    LoadAsThePlayerCounts(level);
    scene.Seconds(1.0);
    EXPECT_FALSE(tip->Visible()) << "level " << level;
    EXPECT_FALSE(Tutorial::RotationStepDue()) << "level " << level;
  }
  // That board teaches the Hint button.
  LoadAsThePlayerCounts(Tutorial::HintTipLevel);
  scene.Seconds(1.0);
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(TipText(), Texts::Get(Texts::TipHint));
  GameObject* hint = EndScreensScene::Find(Object::FindObjectOfType<GamePlayUI>()->gameObject, "Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_NEAR(PointerScreenX(), EndScreensScene::ScreenCentre(hint).x, 2.0f);
  const Tutorial* tutorial = Object::FindObjectOfType<Tutorial>();
  ASSERT_TRUE(tutorial->trayTop) << "the scene tells the tutorial where the tray is";
  const UI::Canvas* layer = tip->GetComponentInParent<UI::Canvas>()->rootCanvas();
  EXPECT_GT(layer->WorldToScreen(tip->tooltip->GetWorldCorners()[0]).y, tutorial->trayTop())
      << "the Hint tip's bubble sits above the tray, never over it";
  const int stock = Zelto::Settings::Hint();
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Hint");
  scene.Settle(2);
  EXPECT_TRUE(Tutorial::RotationBlock());
  EXPECT_FALSE(tip->Visible());
  EXPECT_EQ(Zelto::Settings::Hint(), stock - 1) << "the taught press is a real Hint";

  // Both done: later loads show nothing.
  LoadAsThePlayerCounts(Tutorial::HintTipLevel + 1);
  scene.Seconds(1.0);
  EXPECT_FALSE(tip->Visible());
}

// The first tip's bubble sits above the tile it points at; aimed at a lower row it hid the tiles
// between (on the first board, the middle row). Level 7 is generated, with layers: there the
// bubble may lie over covered tiles, never over one the player could take.
TEST(TutorialTest, TheFirstTipsBubbleHidesNoTileThatMayBeTaken) {
  for (int level : {1, 7}) {
    SceneStart start = NewPlayer();
    start.level = level;
    EndScreensScene scene(start);
    scene.Seconds(0.3);
    Tooltip* tip = Tooltip::Instance();
    ASSERT_TRUE(tip != nullptr && tip->Visible()) << "level " << level;
    const UI::Canvas* canvas = tip->GetComponentInParent<UI::Canvas>()->rootCanvas();
    const auto corners = tip->tooltip->GetWorldCorners();
    const Vector2 low = canvas->WorldToScreen(corners[0]);
    const Vector2 high = canvas->WorldToScreen(corners[2]);
    for (SquareView* view : Tutorial::SquareViews()) {
      if (!view->gameObject->activeInHierarchy() || !view->Actived()) continue;
      const Vector3 centre = Camera::main()->WorldToScreenPoint(view->transform->Position());
      const bool inside = centre.x > low.x && centre.x < high.x && centre.y > low.y && centre.y < high.y;
      EXPECT_FALSE(inside) << "level " << level << ": the bubble covers the tile at " << centre.x << "," << centre.y;
    }
  }
}

// A tip never shows under a screen: at a day's first start on the Hint step's level the calendar
// opens by itself, and the tip waits for it instead of coming up and being covered a moment later;
// a screen opened over a tip that is up takes it away until the board is back in view.
TEST(TutorialTest, TheHintTipWaitsForTheCalendarAndGoesUnderAnyScreen) {
  SceneStart start;
  start.level = Tutorial::HintTipLevel - 1;
  start.beforeLoad = [] {
    Tutorial::SetRotationBlock(false);
    IPlayerPrefs::DeleteKey(std::string(DailyReward::DAILY_REWARD) + "0");
  };
  EndScreensScene scene(start);
  Tooltip* tip = Tooltip::TryInstance();
  ASSERT_NE(tip, nullptr);
  // Frame by frame from the start until the calendar has come and been closed.
  int shows = 0;
  bool wasVisible = tip->Visible();
  bool calendarSeen = false;
  const auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      scene.Settle(1);
      const bool covered = scene.Stack()->FrameCount() > 0;
      calendarSeen = calendarSeen || scene.Frame<DailyRewardUI>() != nullptr;
      if (tip->Visible() && !wasVisible) ++shows;
      wasVisible = tip->Visible();
      EXPECT_FALSE(tip->Visible() && (covered || !calendarSeen))
          << "frame " << i << ": the tip shows only on the board the calendar has left";
    }
  };
  step(120);
  ASSERT_TRUE(calendarSeen) << "the calendar opens by itself at the day's first start";
  ASSERT_NE(scene.Top<DailyRewardUI>(), nullptr);
  scene.Top<DailyRewardUI>()->OnCloseButtonClicked();
  step(120);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_TRUE(tip->Visible()) << "the Hint tip once the calendar has closed";
  EXPECT_EQ(shows, 1) << "shown once, not once before the calendar and again after it";

  // A screen over the tip that is up: the tip goes with it and comes back after it.
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Settle(2);
  ASSERT_EQ(scene.Stack()->FrameCount(), 1);
  EXPECT_FALSE(tip->Visible()) << "no tip over the pause screen";
  scene.Stack()->GetFrames().back()->OnCloseButtonClicked();
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_TRUE(tip->Visible()) << "the tip is back with the board";
  EXPECT_EQ(TipText(), Texts::Get(Texts::TipHint));
}

TEST(TutorialTest, NoTileToPointAtClearsTheTipAndAWinHidesIt) {
  EndScreensScene scene(NewPlayer());
  Tooltip* tip = Tooltip::TryInstance();
  scene.Seconds(0.3);
  ASSERT_TRUE(tip->Visible());

  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_WIN);
  EXPECT_FALSE(tip->Visible()) << "a won level clears the tip at once";
  EXPECT_FALSE(tip->tooltip->gameObject->activeSelf());
  EXPECT_FALSE(tip->point->gameObject->activeSelf());

  for (const Handle<SquareView>& view : scene.Sub()->SquareViews) view->gameObject->SetActive(false);
  EventDispatcher::Instance().Dispatch(EventKey::CLEAR_BOARD);
  scene.Settle(3);
  EXPECT_FALSE(tip->Visible()) << "no tile shown on the board: nothing to point at";
  EXPECT_FALSE(Tutorial::RemoveBlock());
}

TEST(TutorialTest, WithoutATooltipInTheSceneTheTutorialLogsOnceAndDoesNothing) {
  EndScreensScene scene(NewPlayer());
  scene.Seconds(0.3);
  Object::DestroyImmediate(Tooltip::Instance()->gameObject);
  ASSERT_EQ(Tooltip::TryInstance(), nullptr);
  ScopedLogCapture log;
  EventDispatcher::Instance().Dispatch(EventKey::CLEAR_BOARD);
  EventDispatcher::Instance().Dispatch(EventKey::CLEAR_BOARD);
  scene.Settle(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EventDispatcher::Instance().Dispatch(EventKey::CLICK_REMOVE_BLOCK);
  EXPECT_TRUE(Tutorial::RemoveBlock()) << "a step is still finished without a tip to clear";
}

TEST(TutorialTest, TheBubbleStaysOnTheCanvasWhileThePointerKeepsItsAim) {
  //  left    right   canvas   shift
  struct Row {
    float left, right, width, shift;
  };
  const Row rows[] = {
      {-100, 100, 540, 0},    // inside
      {140, 300, 540, -30},   // 30 beyond the right edge
      {-320, -100, 540, 50},  // 50 beyond the left edge
      {-300, 300, 540, -30},  // wider than the canvas: the right edge wins
  };
  for (const Row& r : rows) EXPECT_EQ(Tooltip::ClampShift(r.left, r.right, r.width), r.shift) << r.left;

  EndScreensScene scene;
  Tooltip* tip = Tooltip::TryInstance();
  const UI::Canvas* canvas = tip->GetComponentInParent<UI::Canvas>()->rootCanvas();
  const float width = canvas->rectTransform()->Size().x;
  const float half = tip->tooltip->Size().x / 2;
  // A target whose bubble would end 30 units beyond the right edge.
  const float x = width / 2 - half + 30;
  const Vector2 screen = canvas->WorldToScreen(tip->transform->parent()->TransformPoint({x, 0, 0}));
  const Vector3 world = Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
  tip->Show("Tap to remove block", world, 10);
  scene.Settle(3);
  ASSERT_TRUE(tip->Visible());
  EXPECT_NEAR(tip->rectTransform()->AnchoredPosition().x, x - 30, 0.5f);
  EXPECT_NEAR(PointerScreenX(), screen.x, 1.0f);
  tip->Show("Another", world, 10);
  EXPECT_EQ(TipText(), "Tap to remove block") << "a shown tip is never replaced";
  scene.Seconds(10.1);
  EXPECT_FALSE(tip->Visible());
}

// The frames (from now) at which each button's shake starts, for `seconds` of frames.
std::vector<std::vector<int>> ShakeStarts(EndScreensScene& scene, const ButtonTutotial& reminder, double seconds) {
  std::vector<std::vector<int>> starts(reminder.buttons.size());
  std::vector<bool> moving(reminder.buttons.size(), false);
  const int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int f = 1; f <= frames; ++f) {
    scene.Settle(1);
    for (size_t b = 0; b < reminder.buttons.size(); ++b) {
      const bool now = reminder.buttons[b]->LocalRotationZ() != 0;
      if (now && !moving[b]) starts[b].push_back(f);
      moving[b] = now;
    }
  }
  return starts;
}

TEST(TutorialTest, TheReminderShakesTheBoostersInTurnAfterTenIdleSecondsUntilThePlayerActs) {
  EndScreensScene scene;
  ButtonTutotial* reminder = Object::FindObjectOfType<ButtonTutotial>();
  ASSERT_NE(reminder, nullptr);
  ASSERT_EQ(reminder->buttons.size(), 3u);
  reminder->OnAddStack();
  const auto starts = ShakeStarts(scene, *reminder, 16.0);
  // Ten seconds, then the buttons a second apart, and the next pass a second after the third.
  ASSERT_EQ(starts[0].size(), 2u);
  EXPECT_NEAR(starts[0][0], 601, 2);
  ASSERT_GE(starts[1].size(), 1u);
  EXPECT_NEAR(starts[1][0] - starts[0][0], 60, 2);
  ASSERT_GE(starts[2].size(), 1u);
  EXPECT_NEAR(starts[2][0] - starts[1][0], 60, 2);
  EXPECT_NEAR(starts[0][1] - starts[2][0], 60, 2);

  // A take starts the idle clock again: the running pass ends, no new one for ten seconds.
  scene.TapTile(scene.Sub()->SquareViews.front()->square->value);
  const auto after = ShakeStarts(scene, *reminder, 8.0);
  EXPECT_LE(after[0].size(), 0u);
}

TEST(TutorialTest, TheReminderWaitsUnderAScreenAndOutsidePlay) {
  EndScreensScene scene;
  ButtonTutotial* reminder = Object::FindObjectOfType<ButtonTutotial>();
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Seconds(1.0);
  ASSERT_GT(scene.Stack()->FrameCount(), 0);
  // The idle time runs out behind the pause screen.
  auto starts = ShakeStarts(scene, *reminder, reminder->MaxTime + 1.5);
  EXPECT_TRUE(starts[0].empty()) << "no shake behind the pause screen";

  GameManager::SetState(GameState::Lose);
  scene.Stack()->GetFrames().back()->OnCloseButtonClicked();
  starts = ShakeStarts(scene, *reminder, 1.5);
  ASSERT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_TRUE(starts[0].empty()) << "no shake once the level is decided";
  GameManager::SetState(GameState::Playing);
  // Back on the board, the idle time starts again: a full MaxTime before the first shake.
  starts = ShakeStarts(scene, *reminder, reminder->MaxTime - 0.5);
  EXPECT_TRUE(starts[0].empty()) << "no shake the moment the screen has gone";
  starts = ShakeStarts(scene, *reminder, 1.0);
  EXPECT_EQ(starts[0].size(), 1u);
  // A screen opening in the middle of a pass ends it: the next button stays still.
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  starts = ShakeStarts(scene, *reminder, 1.5);
  EXPECT_TRUE(starts[1].empty());
}

TEST(TutorialTest, APopupOpenedAndClosedWhileTheReminderWaitsStartsItsIdleTimeAgain) {
  EndScreensScene scene;
  ButtonTutotial* reminder = Object::FindObjectOfType<ButtonTutotial>();
  reminder->OnAddStack();
  ShakeStarts(scene, *reminder, 6.0);
  // The pause screen for two seconds, six seconds into the idle time.
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Seconds(2.0);
  scene.Stack()->GetFrames().back()->OnCloseButtonClicked();
  auto starts = ShakeStarts(scene, *reminder, reminder->MaxTime - 1.0);
  EXPECT_TRUE(starts[0].empty()) << "the idle time counts from the closing, not from before the popup";
  starts = ShakeStarts(scene, *reminder, 2.5);
  EXPECT_EQ(starts[0].size(), 1u);
}

}  // namespace

TEST(TutorialTest, TheReminderWaitsByTimeSoAStillLevelLetsTheLoopSleep) {
  SceneStart start;
  start.pictures = true;  // a drawn frame is what lets the engine see nothing changed
  EndScreensScene scene(start);
  ASSERT_NE(Object::FindObjectOfType<ButtonTutotial>(), nullptr);
  scene.Seconds(2.0);
  // Waiting frame by frame for its ten idle seconds, it would keep the loop awake at 60 Hz.
  EXPECT_GT(scene.harness->engine().IdleSeconds(), 0.0);
}

// The new player's first start: the privacy notice, then the first tip, which must wait for any
// screen over the board. Both waits look by time, so the loop sleeps meanwhile.
TEST(TutorialTest, TheWaitsBeforeATipLetTheLoopSleep) {
  SceneStart start = NewPlayer();
  start.pictures = true;
  start.beforeLoad = [] { PrivacyStatement::SetAccepted(false); };
  EndScreensScene scene(start);
  ASSERT_TRUE(PrivacyStatement::Showing());
  scene.Seconds(2.0);
  EXPECT_EQ(scene.harness->engine().AwakeReason(), "") << "while the notice is read";
  Object::FindObjectOfType<PrivacyStatement>()->Accept();
  scene.Seconds(0.5);

  // A board dealt again under the pause screen: its tip waits for the screen to close.
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  PlayLink::Current().Reload();
  scene.Seconds(2.0);
  ASSERT_EQ(scene.Stack()->FrameCount(), 1);
  EXPECT_EQ(scene.harness->engine().AwakeReason(), "") << "while the pause screen is open";
  scene.Stack()->GetFrames().back()->OnCloseButtonClicked();
  scene.Seconds(1.0);
  EXPECT_TRUE(Tooltip::Instance()->Visible()) << "the first tip, once the board is in view";
}
