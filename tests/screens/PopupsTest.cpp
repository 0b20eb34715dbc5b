// Popups on the real main scene, by taps: the settings reached from the pause screen mute the
// music for real (the mixer's output read back from SDL's disk driver), the rate button with
// nowhere to go says so, the first start reaches the board after one tap, and the gameplay
// overlay never shows through a popup.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "EndScreensScene.h"
#include "audio/SoundController.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Input.h"
#include "platform/gfx/Backend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "rewards/DailyReward.h"
#include "screen_stack/DemoUI.h"
#include "screens/Collector.h"
#include "screens/DailyRewardUI.h"
#include "screens/NotificationPopup.h"
#include "screens/PauseUI.h"
#include "screens/PrivacyStatement.h"
#include "screens/RateMePopup.h"
#include "screens/SettingUI.h"
#include "screens/Tooltip.h"
#include "screens/WinUI.h"
#include "support/DiskAudio.h"

namespace {

using namespace std::chrono_literals;
using end_screens::EndScreensScene;
using end_screens::SceneStart;
using Zelto::Settings;

GameObject* Overlay() { return GameObject::Find("GamePlayUI(Clone)"); }

void TapHud(EndScreensScene& scene, const char* path) {
  Transform* button = Overlay()->transform->Find(path);
  ASSERT_NE(button, nullptr) << path;
  scene.harness->Tap(EndScreensScene::ScreenCentre(button->gameObject));
  scene.Seconds(1.0);
}

bool HudShown() { return Overlay()->GetComponent<UI::Canvas>()->enabled(); }

TEST(PopupsTest, SettingsFromThePauseScreenMuteTheMusicForReal) {
  DiskOutput disk;
  SceneStart start;
  start.pictures = true;  // a back-end, and with it the audio device
  EndScreensScene scene(start);
  ASSERT_EQ(scene.harness->backend()->Audio().DriverName(), "disk");
  disk.WaitFor(8000);
  EXPECT_GT(disk.Peak(disk.Written() > 6000 ? disk.Written() - 6000 : 0), 200) << "the music plays";

  TapHud(scene, "Safe/Pause");
  auto* pause = scene.Top<PauseUI>();
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(HudShown()) << "the overlay shows through the pause screen";
  scene.TapButton(pause, "Settings");
  scene.Seconds(1.0);
  auto* settings = scene.Top<SettingUI>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(scene.Stack()->FrameCount(), 2);
  EXPECT_FALSE(pause->main.Get()->gameObject->activeSelf()) << "the pause panel shows under the settings";

  GameObject* musicRow = EndScreensScene::Find(settings->gameObject, "Music");
  ASSERT_NE(musicRow, nullptr);
  scene.harness->Tap(EndScreensScene::ScreenCentre(EndScreensScene::Find(musicRow, "Switch")));
  scene.Seconds(0.5);
  EXPECT_EQ(IPlayerPrefs::GetInt(SoundController::SOUND_KEY, 1), 0);
  EXPECT_TRUE(scene.harness->backend()->Audio().IsMuted(AudioChannel::Music));
  EXPECT_FALSE(scene.harness->backend()->Audio().IsMuted(AudioChannel::Effects));
  // Past the switch's own click, the mixer writes nothing but silence.
  disk.WaitFor(12000);
  const size_t after = disk.Written();
  disk.WaitFor(8000);
  EXPECT_EQ(disk.Peak(after), 0) << "music after Music off";

  // On again: the music comes back, and the switch stays as it is stored when the screen reopens.
  scene.harness->Tap(EndScreensScene::ScreenCentre(EndScreensScene::Find(musicRow, "Switch")));
  scene.Seconds(0.5);
  EXPECT_EQ(IPlayerPrefs::GetInt(SoundController::SOUND_KEY, 0), 1);
  disk.WaitFor(12000);
  const size_t back = disk.Written();
  disk.WaitFor(8000);
  EXPECT_GT(disk.Peak(back), 200) << "music after Music on";

  // Done, then Resume: both screens gone, the overlay back.
  scene.TapButton(settings, "Done");
  scene.Seconds(1.0);
  ASSERT_EQ(scene.Top<PauseUI>(), pause);
  EXPECT_TRUE(pause->main.Get()->gameObject->activeSelf());
  scene.TapButton(pause, "Resume");
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_TRUE(HudShown());
}

TEST(PopupsTest, RateWithNowhereToGoSaysSoAndLeavesRatedUnset) {
  EndScreensScene scene;
  int tries = 0;
  Settings::SetUrlOpener([&](const std::string&) {
    ++tries;
    return false;
  });
  // from: the rating prompt, the pause screen's Rate
  for (const bool prompt : {true, false}) {
    SCOPED_TRACE(prompt ? "rating prompt" : "pause screen");
    MonoFrame* from = prompt ? static_cast<MonoFrame*>(scene.Stack()->Show<RateMePopup>())
                             : static_cast<MonoFrame*>(scene.Stack()->Show<PauseUI>());
    scene.Seconds(1.0);
    scene.TapButton(from, "Rate");
    scene.Seconds(1.5);
    auto* notice = scene.Top<NotificationPopup>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->status.Get()->text(), Texts::Get(RateMePopup::NoStoreText));
    // The prompt has gone before the notice came; the pause screen waits under it.
    EXPECT_EQ(scene.Stack()->FrameCount(), prompt ? 1 : 2);
    EXPECT_FALSE(Settings::Rated());
    scene.TapButton(notice, "Confirm");
    scene.Seconds(0.5);
    scene.Stack()->DismissAllFrames();
    scene.Settle();
  }
  EXPECT_EQ(tries, 2);
  Settings::SetUrlOpener(nullptr);
}

// A new player's first minute: the privacy notice alone, then the board with level 1's tip
// (no how-to-play page, no calendar); the calendar comes after the first win and closes itself
// on CLAIM while the prize flies to the stock it fills.
TEST(PopupsTest, AFirstStartReachesTheBoardAfterOneTapAndTheCalendarWaitsForTheFirstWin) {
  SceneStart start;
  start.level = 0;
  start.newPlayer = true;
  start.beforeLoad = [] {
    PrivacyStatement::SetAccepted(false);
    IPlayerPrefs::DeleteKey(std::string(DailyReward::DAILY_REWARD) + "0");
  };
  EndScreensScene scene(start);
  PrivacyStatement* notice = Object::FindObjectOfType<PrivacyStatement>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->popup->activeSelf()) << "the notice comes first";
  EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "and alone";
  EXPECT_FALSE(HudShown()) << "the overlay shows through the notice";
  EXPECT_FALSE(Tooltip::Instance()->Visible()) << "the tip waits for the notice";

  scene.TapButton(notice, "Accept");
  scene.Seconds(1.0);
  EXPECT_FALSE(notice->popup->activeSelf());
  EXPECT_TRUE(PrivacyStatement::Accepted());
  EXPECT_TRUE(HudShown());
  EXPECT_TRUE(Tooltip::Instance()->Visible()) << "level 1's tip teaches the first tap";
  scene.Seconds(12.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "no calendar on a first start before a win";
  EXPECT_TRUE(Tooltip::Instance()->Visible()) << "the first tip stays until the tile is taken";
  // The board was fitted while the overlay was hidden: it is still on the screen.
  for (const Handle<SquareView>& view : scene.Sub()->SquareViews)
    if (const SquareView* tile = view.Get()) {
      const Vector2 at = scene.harness->WorldToScreen(tile->transform->Position());
      EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << at;
    }

  // The first win: after its screen, the calendar.
  scene.WinTheFirstLevel();
  ASSERT_NE(scene.Top<WinUI>(), nullptr);
  EXPECT_EQ(scene.Frame<DailyRewardUI>(), nullptr) << "the calendar never covers the win";
  scene.TapButton(scene.Top<WinUI>(), "Next");
  scene.Seconds(2.0);
  auto* calendar = scene.Top<DailyRewardUI>();
  ASSERT_NE(calendar, nullptr) << "the calendar once the win screen has closed";

  const int shuffles = Settings::Shuffle();
  scene.TapButton(calendar, "Claim");
  scene.Settle(6);
  EXPECT_TRUE(calendar->Closing());
  EXPECT_EQ(Settings::Shuffle(), shuffles + 2) << "the first day's coins fill the Shuffle stock";
  scene.Seconds(DailyRewardUI::CloseDelay + 0.2);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "the calendar closes by itself after CLAIM";
  Collector* flights = Collector::Instance();
  ASSERT_NE(flights, nullptr);
  EXPECT_FALSE(flights->itemCollects.empty()) << "the prize flies to the Shuffle button";
  scene.Seconds(3.0);
  EXPECT_TRUE(flights->itemCollects.empty());
}

// Back (Escape) as a phone player uses it: on the board it pauses, then it closes whatever is on
// top, one screen a press, and on the privacy notice it does nothing until the notice is answered.
TEST(PopupsTest, BackPausesTheBoardAndClosesTheTopScreen) {
  SceneStart start;
  start.beforeLoad = [] { PrivacyStatement::SetAccepted(false); };
  EndScreensScene scene(start);
  const auto back = [&scene] {
    Input::FeedFunctionKey(BackendCallbacks::BackKey);
    scene.Seconds(1.0);
  };
  back();
  EXPECT_TRUE(PrivacyStatement::Showing()) << "the notice waits for its answer";
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  Object::FindObjectOfType<PrivacyStatement>()->Accept();
  scene.Seconds(0.5);

  back();
  ASSERT_NE(scene.Top<PauseUI>(), nullptr) << "on the board, Back pauses";
  scene.TapButton(scene.Top<PauseUI>(), "Settings");
  scene.Seconds(1.0);
  ASSERT_NE(scene.Top<SettingUI>(), nullptr);
  back();
  EXPECT_NE(scene.Top<PauseUI>(), nullptr) << "one screen a press: the settings, then the pause screen";
  back();
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  const float before = scene.Sub()->timeCount;
  scene.Seconds(1.0);
  EXPECT_GT(scene.Sub()->timeCount, before) << "the clock runs again";
}

}  // namespace
