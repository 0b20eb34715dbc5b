// Headless pictures of the end screens for people to look at, each checked by its labels or a region:
// the win screen after its stars, the lose screen, the pause screen with the level list, and the
// reward chest closed and opened. Written to <build>/test-output/end_screens.
#include <gtest/gtest.h>

#include "EndScreensScene.h"
#include "persistence/BuildConfig.h"
#include "screens/GamePlayUI.h"
#include "screens/LoseUI.h"
#include "screens/PauseUI.h"
#include "screens/RewardPopup.h"
#include "screens/WinAds.h"
#include "screens/WinUI.h"
#include "support/Pixels.h"

namespace {

using namespace end_screens;
using Zelto::Settings;

// The mean colour of a screen rectangle (pixels, origin bottom-left) of the last frame.
Color Mean(EndScreensScene& scene, float x, float y, float w, float h) {
  return pixels::Mean(scene.harness->backend()->Renderer().ReadPixels(), {x, y, w, h});
}

const GameObject* Root(const Component* screen) { return screen != nullptr ? screen->gameObject : nullptr; }

bool Golden(Color c) { return c.r > 0.8f && c.g > 0.55f && c.b < 0.45f; }

TEST(EndScreenPictures, WinAfterTheStars) {
  SceneStart start;
  start.level = 3;
  start.pictures = true;
  start.board = [] { return Row({0, 5, 0}, {5, 5}, 100); };
  start.beforeLoad = [] { Settings::SetWinReward(9); };
  EndScreensScene scene(start);
  scene.harness->TapWorld(scene.Views(5).front()->transform->Position());
  for (int f = 0; f < 120 && scene.Frame<WinUI>() == nullptr; ++f) scene.Settle(1);
  ASSERT_NE(scene.Frame<WinUI>(), nullptr);
  // The burst in the air and the first star lighting; then the screen once the coins are in.
  scene.Seconds(0.75);
  scene.SavePng("end_win_burst.png");
  scene.Seconds(2.0);
  // The lower slot showing the prize wheel (the draw that offers it).
  if (WinAds* slot = Object::FindObjectOfType<WinAds>()) slot->Choose(99);
  scene.SavePng("end_win.png");

  // The middle star, lit.
  EXPECT_TRUE(Golden(Mean(scene, 262, 652, 16, 16)));
}

TEST(EndScreenPictures, LoseWithTheReviveOffer) {
  SceneStart start;
  start.level = 6;
  start.pictures = true;
  start.board = [] { return Row({17, 18, 19, 20, 21, 17, 18, 19}, {11, 12, 13, 14, 15, 16}, 40); };
  EndScreensScene scene(start);
  scene.TapTile(17);
  ASSERT_NE(scene.Top<LoseUI>(), nullptr);
  scene.Seconds(0.5);
  scene.SavePng("end_lose.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, Root(scene.Top<LoseUI>())));
}

TEST(EndScreenPictures, PauseWithTheLevelList) {
  SceneStart start;
  start.level = 7;
  start.pictures = true;
  start.beforeLoad = [] {
    Settings::SetLevelMax(7);
    for (int level = 0; level < 7; ++level) Settings::SetReview(level, 1 + level % 3);
  };
  EndScreensScene scene(start);
  scene.Seconds(1.0);
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Seconds(1.0);
  PauseUI* screen = scene.Top<PauseUI>();
  ASSERT_NE(screen, nullptr);
  scene.SavePng("end_pause.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, screen->gameObject));
  EXPECT_NE(EndScreensScene::Find(screen->gameObject, "LevelView(Clone)"), nullptr) << "the list is in its well";

  // The privacy link opens the configured page in the browser.
  scene.TapButton(screen, "Privacy");
  scene.Settle(2);
  const std::vector<std::string>& opened = scene.harness->backend()->OpenedUrls();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], BuildConfig::Current().privacyPolicyUrl);
}

TEST(EndScreenPictures, RewardChestClosedAndOpen) {
  SceneStart start;
  start.pictures = true;
  start.beforeLoad = [] { Settings::SetWinReward(16); };
  EndScreensScene scene(start);
  RewardPopup* popup = scene.Stack()->Show<RewardPopup>();
  ASSERT_NE(popup, nullptr);
  // The open chest shines from its mouth: its own picture brings light (near-white pixels) to
  // its rectangle, where the closed one is wood and brass over the glow behind it. Asked of the
  // state on screen (its chest is made transparent for a frame to compare).
  const auto ownLight = [&](const Image& frame, const char* state) {
    GameObject* chest = EndScreensScene::Find(EndScreensScene::Find(popup->gameObject, state), "Chest");
    if (chest == nullptr) return -1;
    const Image behind = pixels::DrawnWithout(*scene.harness, {chest->GetComponent<UI::Graphic>()});
    return pixels::Light(frame, TestHarness::ScreenRect(chest), &behind);
  };
  scene.Seconds(0.5);
  const Image closed = scene.SavePng("end_chest.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, popup->gameObject));
  EXPECT_LT(ownLight(closed, "Main"), 20) << "the closed chest";

  scene.TapButton(popup, "Open");
  scene.Seconds(0.5);
  ASSERT_TRUE(popup->Opened());
  const Image open = scene.SavePng("end_chest_open.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, popup->gameObject));
  EXPECT_GT(ownLight(open, "Finish"), 300) << "the open chest's light";
}

}  // namespace
