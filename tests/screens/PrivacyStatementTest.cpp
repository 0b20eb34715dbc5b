// The privacy notice of a first start over the real main scene: the level's clock stands still
// while the notice covers the board, and runs once it is accepted.
#include <gtest/gtest.h>

#include "EndScreensScene.h"
#include "screens/PrivacyStatement.h"

namespace {

using namespace end_screens;

TEST(PrivacyStatementTest, TheClockStandsStillWhileTheNoticeShows) {
  SceneStart start;
  start.beforeLoad = [] { PrivacyStatement::SetAccepted(false); };
  EndScreensScene scene(start);
  PrivacyStatement* notice = Object::FindObjectOfType<PrivacyStatement>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(PrivacyStatement::Showing());
  EXPECT_EQ(scene.Stack()->FrameCount(), 0) << "the notice is not a screen of the stack";
  const float clock = scene.Board().Time();
  scene.Seconds(2.0);
  EXPECT_EQ(scene.Board().Time(), clock);
  EXPECT_EQ(scene.Sub()->timeCount, 0.0f);

  notice->Accept();
  scene.Seconds(0.2);  // the panel hides a tenth of a second after the answer
  EXPECT_FALSE(PrivacyStatement::Showing());
  const float hidden = scene.Board().Time();
  EXPECT_LT(hidden, clock) << "the clock runs from the moment the panel hides";
  scene.Seconds(1.0);
  EXPECT_NEAR(scene.Board().Time(), hidden - 1.0f, 0.05f);
}

}  // namespace
