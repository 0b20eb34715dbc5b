// Every stacked screen on every screen shape: opened over the level in play, each drawn part
// of it lies on the screen, and a picture of each is kept for a person to look at.
#include <gtest/gtest.h>

#include "EndScreensScene.h"
#include "platform/ui/Graphic.h"

namespace {

using end_screens::EndScreensScene;
using end_screens::SceneStart;

TEST(ScreenFitTest, EveryScreenFitsEveryShape) {
  const char* screens[] = {"PauseUI",    "SettingUI",         "LoseUI", "RewardPopup", "RateMePopup",
                           "YesNoPopup", "NotificationPopup", "DemoUI", "GDPRPopup"};
  // width, height
  const std::pair<int, int> shapes[] = {{540, 960}, {768, 1024}, {1440, 1080}, {900, 600}, {720, 1560}, {1080, 2520}};
  SceneStart start;
  start.pictures = true;
  EndScreensScene scene(start);
  for (const auto& [width, height] : shapes) {
    ASSERT_TRUE(scene.harness->backend()->SetOutputSize(width, height));
    scene.Settle(2);
    for (const char* name : screens) {
      const std::string what = std::string(name) + " at " + std::to_string(width) + "x" + std::to_string(height);
      SCOPED_TRACE(what);
      MonoFrame* frame = scene.Stack()->Show(std::string_view(name));
      ASSERT_NE(frame, nullptr);
      scene.Seconds(1.2);  // the screen's opening animation
      for (UI::Graphic* part : frame->gameObject->GetComponentsInChildren<UI::Graphic>()) {
        for (const Vector3& c : part->rectTransform()->GetWorldCorners()) {
          EXPECT_GE(c.x, -1) << part->gameObject->name;
          EXPECT_LE(c.x, width + 1) << part->gameObject->name;
          EXPECT_GE(c.y, -1) << part->gameObject->name;
          EXPECT_LE(c.y, height + 1) << part->gameObject->name;
        }
      }
      scene.SavePng(std::string("fit-") + name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
      scene.Stack()->DismissAllFrames();
      scene.Settle(2);
    }
  }
}

}  // namespace
