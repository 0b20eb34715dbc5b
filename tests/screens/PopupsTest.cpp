// Popups on the real main scene, by taps: the settings reached from the pause screen mute the
// music for real (the mixer's output read back from SDL's disk driver), the rate button with
// nowhere to go says so, the first start shows one popup at a time, and the gameplay overlay
// never shows through a popup.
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
#include "platform/gfx/Backend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "screen_stack/DemoUI.h"
#include "screens/NotificationPopup.h"
#include "screens/PauseUI.h"
#include "screens/PrivacyStatement.h"
#include "screens/RateMePopup.h"
#include "screens/SettingUI.h"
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
    EXPECT_EQ(notice->status.Get()->text(), RateMePopup::NoStoreText);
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

TEST(PopupsTest, TheFirstStartShowsOnePopupAtATime) {
  SceneStart start;
  start.level = 0;  // the first level opens how to play
  start.beforeLoad = [] { PrivacyStatement::SetAccepted(false); };
  EndScreensScene scene(start);
  PrivacyStatement* notice = Object::FindObjectOfType<PrivacyStatement>();
  ASSERT_NE(notice, nullptr);
  auto* demo = scene.Top<DemoUI>();
  ASSERT_NE(demo, nullptr);
  EXPECT_FALSE(notice->popup->activeSelf()) << "the notice over how to play";
  EXPECT_FALSE(HudShown());

  scene.TapButton(demo, "Play");
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_TRUE(notice->popup->activeSelf()) << "the notice once how to play has closed";
  EXPECT_FALSE(HudShown()) << "the overlay shows through the notice";

  scene.TapButton(notice, "Accept");
  scene.Seconds(0.5);
  EXPECT_FALSE(notice->popup->activeSelf());
  EXPECT_TRUE(PrivacyStatement::Accepted());
  EXPECT_TRUE(HudShown());
  // The board was fitted while the overlay was hidden: it is still on the screen.
  for (const Handle<SquareView>& view : scene.Sub()->SquareViews)
    if (const SquareView* tile = view.Get()) {
      const Vector2 at = scene.harness->WorldToScreen(tile->transform->Position());
      EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << at;
    }
}

}  // namespace
