// The rewarded-video overlay on the engine: its countdown, the game's time standing still under
// it, the reward only for a video watched to the end, and the whole path from the ad facade.
#include <gtest/gtest.h>

#include "ads/Media.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "scenes/AdOverlay.h"
#include "screens/RippleButton.h"
#include "support/TestHarness.h"

namespace {

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>(); }
  TestHarness h;
};

TEST_F(AdOverlayTest, WatchedToTheEndEarnsOnceAndGivesTimeBack) {
  std::vector<bool> results;
  AdOverlay::Present(2.0, [&](bool earned) { results.push_back(earned); });
  AdOverlay* overlay = Object::FindObjectOfType<AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Time::timeScale, 0);
  h.Step(30);
  EXPECT_EQ(overlay->countdown.Get()->text(), "Reward in 2");
  h.Step(60);
  EXPECT_EQ(overlay->countdown.Get()->text(), "Reward in 1");
  EXPECT_TRUE(results.empty());
  h.Step(40);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(Object::FindObjectOfType<AdOverlay>(), nullptr);
}

TEST_F(AdOverlayTest, TheCloseControlEndsEarlyEarningNothing) {
  std::vector<bool> results;
  AdOverlay::Present(5.0, [&](bool earned) { results.push_back(earned); });
  h.Step(10);
  RippleButton* close = nullptr;
  for (RippleButton* b : Object::FindObjectsOfType<RippleButton>())
    if (b->gameObject->name == "Close") close = b;
  ASSERT_NE(close, nullptr);
  close->Click();
  h.Step(400);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(AdOverlayTest, TheFacadeShowsTheOverlayAndGrantsOnTheMainThread) {
  AdsSdkSettings instant;
  instant.loadDelaySeconds = 0;
  instant.videoSeconds = 1;
  instant.seed = 5;
  ResetAdsSdk(instant);
  TheAdsSdk().SetPresenter(&AdOverlay::Present);
  Media::ResetForTests();
  Media::Initialize(
      TheAdsSdk(), [](std::function<void()> a, double) { MainThreadDispatcher::Enqueue(std::move(a)); }, AdIds{});
  for (int i = 0; i < 30 && !Media::RewardedLoaded(); ++i) {
    TheAdsSdk().Thread().WaitIdle();
    h.Step();
  }
  ASSERT_TRUE(Media::RewardedLoaded());
  int granted = 0;
  Media::Show(
      Ads::Type::Rewarded, [&] { ++granted; }, [] {});
  EXPECT_NE(Object::FindObjectOfType<AdOverlay>(), nullptr);
  for (int i = 0; i < 120 && granted == 0; ++i) {
    TheAdsSdk().Thread().WaitIdle();
    h.Step();
  }
  EXPECT_EQ(granted, 1);
  ResetAdsSdk(instant);  // joins the SDK thread before the placements it calls go
  Media::ResetForTests();
}

}  // namespace
