// The notice on the real main scene when the preference store cannot save: it opens once on the
// notification popup, its OK closes it, and play goes on with the store in memory.
#include <gtest/gtest.h>

#include <fstream>

#include "EndScreensScene.h"
#include "platform/ui/Text.h"
#include "screens/NotificationPopup.h"
#include "screens/StoreNotice.h"

namespace {

using namespace end_screens;

TEST(StoreNoticeTest, AStoreThatCannotSaveTellsThePlayerOnceOnTheNotificationPopup) {
  TempDir elsewhere;
  const std::filesystem::path notADirectory = elsewhere.Path() / "plain-file";
  std::ofstream(notADirectory) << "x";
  SceneStart start;
  start.beforeLoad = [&] {
    PlayerPrefs::Use(notADirectory);  // the store cannot use its file: a returning player, in memory
    PrivacyStatement::SetAccepted(true);
    Zelto::Settings::SetCurrentLevel(1);
  };
  EndScreensScene scene(start);
  ASSERT_TRUE(PlayerPrefs::Store().InMemory());

  NotificationPopup* popup = scene.Frame<NotificationPopup>();
  ASSERT_NE(popup, nullptr) << "the notice is on the stack";
  EXPECT_EQ(popup->status->text(), Texts::Get(StoreNotice::Text));
  scene.TapButton(popup, "Confirm");
  scene.Settle(30);
  EXPECT_EQ(scene.Frame<NotificationPopup>(), nullptr) << "OK closes it";

  // Play goes on in memory, and the player is not told again.
  Zelto::Settings::SetCurrentLevel(3);
  scene.Settle(30);
  EXPECT_EQ(Zelto::Settings::CurrentLevel(), 3);
  EXPECT_EQ(scene.Frame<NotificationPopup>(), nullptr);
}

}  // namespace
