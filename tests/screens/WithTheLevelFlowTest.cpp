// The screens over the real level flow: the first level opens on its board, the how-to-play
// screen holds the play component's clock until PLAY is tapped, and the booster buttons act on
// the real board.
#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "board_view/CameraController.h"
#include "board_view/GameLoader.h"
#include "board_view/PlayerController.h"
#include "board_view/SquareView.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/GameResourceLoader.h"
#include "flow/SubGame.h"
#include "flow/UIManager.h"
#include "model/GameResource.h"
#include "persistence/Settings.h"
#include "platform/engine/Camera.h"
#include "scenes/TileTemplates.h"
#include "screen_stack/DemoUI.h"

namespace {

using namespace screens_test;
using Zelto::Settings;

// The steps build on each other: the clock is first shown to stand still under the how-to-play
// screen, then to run once it closes, and only then are the boosters spent on the same board.
TEST(WithTheLevelFlow, HowToPlayHoldsTheClockAndTheBoostersActOnTheBoard) {
  ScreenScene scene;
  // A fixed seed makes the random draws repeat from run to run.
  Random::InitState(7);
  // The authored list is empty, and it has to be in place before the managers wake and the level
  // flow asks for a level.
  GameResource::SetSource([] { return GameResourceLoader::Parse(R"({"gameDatas": []})"); });
  GameManager::SetState(GameState::None);
  TileTemplates::Register();
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition({0, 0, -10});
  eye->AddComponent<Camera>();
  eye->AddComponent<CameraController>();
  const TileTemplates::Playfield field = TileTemplates::BuildPlayfield();
  GameObject* overlay = scene.Place("GamePlayUI/GamePlayUI");

  GameObject* managers = GameObject::Create("Managers");
  // The parent stays inactive while components are added, so none of them wakes before its
  // references are wired; SetActive(true) below wakes them together.
  managers->SetActive(false);
  auto* game = managers->AddComponent<Game>();
  game->gameLoader = field.gameLoader;
  auto* ui = managers->AddComponent<UIManager>();
  auto* player = managers->AddComponent<PlayerController>();
  player->boardTakesTouches = [] { return GameManager::IsState(GameState::Playing); };
  auto* gm = GameObject::Create("GameManager", managers->transform)->AddComponent<GameManager>();
  gm->managers = {Handle<Manager>(game), Handle<Manager>(ui)};
  managers->SetActive(true);
  scene.harness.StepSeconds(1.0);

  ASSERT_NE(game->SubGame(), nullptr);
  EXPECT_EQ(scene.stack->FrameCount(), 0) << "the first level opens on its board";
  DemoUI* demo = scene.stack->Show<DemoUI>();
  ASSERT_NE(demo, nullptr);
  scene.harness.StepSeconds(0.5);
  // Read half a second after the screen opened, then compared exactly: even one frame of counting
  // would fail.
  const float before = game->SubGame()->timeCount;
  scene.harness.StepSeconds(1.0);
  EXPECT_EQ(game->SubGame()->timeCount, before) << "how to play holds the clock";
  // The tap itself succeeds here, so the unchanged stock of 3 is what proves the button never
  // received it.
  ASSERT_TRUE(scene.harness.TapButton(overlay, "Hint"));
  EXPECT_EQ(Settings::Hint(), 3) << "the screen's veil catches the tap";

  ASSERT_TRUE(scene.harness.TapButton(demo->gameObject, "Play"));
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.stack->FrameCount(), 0);
  const float started = game->SubGame()->timeCount;
  scene.harness.StepSeconds(1.0);
  // The tolerance of 0.05 s is three frames at 60 a second.
  EXPECT_NEAR(game->SubGame()->timeCount - started, 1.0f, 0.05f);

  // Checked first, so that a stock still at 3 afterwards cannot be put down to a hint that was
  // unavailable.
  ASSERT_TRUE(game->SubGame()->CanHint());
  ASSERT_TRUE(scene.harness.TapButton(overlay, "Hint"));
  scene.harness.StepSeconds(1.0);
  EXPECT_EQ(Settings::Hint(), 2);
  // Counts views that still exist but are switched off; destroyed ones give null and are skipped.
  int gone = 0;
  for (const Handle<SquareView>& view : game->SubGame()->SquareViews)
    if (view.Get() != nullptr && !view.Get()->gameObject->activeSelf()) ++gone;
  EXPECT_GE(gone, 1) << "the hinted tiles left the board";

  ASSERT_TRUE(game->SubGame()->CanRevert());
  ASSERT_TRUE(scene.harness.TapButton(overlay, "Revert"));
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(Settings::Revert(), 2);
  // Both settings are static and outlive the scene, so they are put back for the next test.
  GameResource::SetSource(nullptr);
  GameManager::SetState(GameState::None);
}

}  // namespace
