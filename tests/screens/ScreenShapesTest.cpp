// The main scene on every screen shape: phones of 9 : 16, 9 : 19.5 and 9 : 21, a 3 : 4 tablet and
// landscape windows, with and without a notch. The board stays between the top bar and the tray,
// the tray above the booster row, and the controls on the screen and out of the notch.
#include <gtest/gtest.h>

#include <algorithm>

#include "EndScreensScene.h"
#include "board_view/ScreenAnchor.h"
#include "device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"

namespace {

using end_screens::EndScreensScene;
using end_screens::SceneStart;

// A bounding box grown point by point. It starts inside out, so the first point added sets all
// four edges.
struct Span {
  float low = 1e9f;    // lowest screen pixel
  float high = -1e9f;  // highest
  float left = 1e9f;
  float right = -1e9f;
  void Add(Vector2 p) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
};

// An overlay canvas's world corners are screen pixels.
Span UiSpan(GameObject* go) {
  Span s;
  for (const Vector3& c : go->transform->AsRect()->GetWorldCorners()) s.Add({c.x, c.y});
  return s;
}

// Two opposite corners are enough because the square is upright on the screen; their smallest and
// largest coordinates give all four edges.
Span WorldSpan(Vector3 centre, float half) {
  const Camera* camera = Camera::main();
  Span s;
  for (const Vector3 corner : {Vector3{-half, -half, 0}, Vector3{half, half, 0}}) {
    const Vector3 p = camera->WorldToScreenPoint(centre + corner);
    s.Add({p.x, p.y});
  }
  return s;
}

// Holds a simulated notch for one scope and clears it on every way out, including the early return
// of a failed ASSERT, so the next shape starts without it.
struct NotchScope {
  NotchScope(float top, float bottom) { Device::SimulateNotch(top, bottom); }
  ~NotchScope() { Device::SimulateNotch(0, 0); }
};

TEST(ScreenShapesTest, BoardTrayAndControlsStayClearOfEachOther) {
  // Nine rows of eight tiles with eight rows of seven on top: a board whose height matters as much
  // as its width.
  const std::string tall = R"({"layers":[["########","########","########","########","########","########",
      "########","########","########"],["#######","#######","#######","#######","#######","#######","#######",
      "#######"]]})";
  // Five rows of ten tiles, so the width is what presses against the screen edges.
  const std::string wide = R"({"layers":[["##########","##########","##########","##########","##########"]]})";
  // width, height, notch top, home indicator (pixels)
  const struct {
    int width, height;
    float top, bottom;
  } shapes[] = {
      {540, 960, 0, 0}, {1080, 2340, 0, 0}, {1080, 2520, 0, 0}, {768, 1024, 0, 0},      {1536, 2048, 0, 0},
      {900, 600, 0, 0}, {1440, 1080, 0, 0}, {720, 1560, 0, 0},  {1125, 2436, 132, 102},
  };
  for (const std::string& board : {tall, wide}) {
    SceneStart start;
    start.levels = {board, board};
    for (const auto& shape : shapes) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                   (shape.top > 0 ? " notched" : "") + (board == tall ? " tall board" : " wide board"));
      // Declared before the scene so that the insets are in force while the scene is built, and
      // are cleared only after it is gone.
      NotchScope notch(shape.top, shape.bottom);
      EndScreensScene scene(start);
      // The size changes after the scene is up, so the layout has to refit to it; the time that
      // follows lets that finish.
      scene.harness->engine().SetScreenSize(shape.width, shape.height);
      scene.Seconds(1.5);  // the refit and the fly-in
      const auto w = static_cast<float>(shape.width);
      const auto h = static_cast<float>(shape.height);

      GameObject* overlay = GameObject::Find("GamePlayUI(Clone)");
      ASSERT_NE(overlay, nullptr);
      const Span row = UiSpan(overlay->transform->Find("Safe/Boosters")->gameObject);
      const Span clock = UiSpan(overlay->transform->Find("Safe/Clock")->gameObject);
      for (const char* name : {"Safe/Pause", "Safe/Skip", "Safe/Boosters"}) {
        const Span s = UiSpan(overlay->transform->Find(name)->gameObject);
        EXPECT_GE(s.left, 0) << name;
        EXPECT_LE(s.right, w) << name;
        // Pixels count from the bottom, so the lower inset is a floor and the notch is taken off
        // the height. On the 1125 x 2436 shape the controls must lie between 102 and 2304.
        EXPECT_GE(s.low, shape.bottom) << name << " under the home indicator";
        EXPECT_LE(s.high, h - shape.top) << name << " under the notch";
      }

      ScreenAnchor* tray = Object::FindObjectOfType<ScreenAnchor>();
      ASSERT_NE(tray, nullptr);
      const Camera* camera = Camera::main();
      // Screen pixels per unit of the tray's own height. The orthographic size is half the visible
      // world height, so a size of 5 on a 960 pixel screen would give 96 pixels per world unit,
      // then multiplied by the tray's scale.
      const float unit = h / (2 * camera->orthographicSize) * tray->transform->LocalScale().y;
      const float trayCentre = camera->WorldToScreenPoint(tray->transform->Position()).y;
      EXPECT_GT(trayCentre - tray->halfHeight * unit, row.high) << "the tray reaches into the booster row";
      const float trayTop = tray->ScreenTop();

      Span tiles;
      for (const Handle<SquareView>& view : scene.Sub()->SquareViews)
        if (SquareView* v = view.Get()) {
          // Each tile is measured as one world unit across, half a unit to each side of its
          // centre. Handles that no longer resolve are skipped.
          const Span s = WorldSpan(v->transform->Position(), 0.5f);
          tiles.Add({s.left, s.low});
          tiles.Add({s.right, s.high});
        }
      EXPECT_GT(tiles.low, trayTop) << "the board reaches into the tray";
      EXPECT_LT(tiles.high, clock.low) << "the board reaches under the top bar";
      EXPECT_GE(tiles.left, 0);
      EXPECT_LE(tiles.right, w);
    }
  }
}

}  // namespace
