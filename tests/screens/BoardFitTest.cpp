// The board on the real main scene between the top bar and the tray, on phones, a tablet and a
// landscape window: a deep board fills the band and its outermost tiles take taps at their very
// edges; the first level's nine tiles get larger than the tray's but stay calm. Pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "EndScreensScene.h"
#include "board_view/CameraController.h"
#include "board_view/ScreenAnchor.h"
#include "platform/engine/Camera.h"

namespace {

using end_screens::EndScreensScene;
using end_screens::SceneStart;

struct Shape {
  int width, height;
};
const Shape Shapes[] = {{540, 960}, {1125, 2436}, {1536, 2048}, {1440, 1080}};

std::string Name(const char* what, const Shape& s) {
  return std::string(what) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
}

CameraController* Fitting() { return Camera::main()->GetComponent<CameraController>(); }

// Screen pixels per world unit of the main camera.
float UnitPixels() {
  const Camera* camera = Camera::main();
  return static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize);
}

// The screen rectangle the board's tiles cover as drawn, pixels.
Rect DrawnOnScreen(EndScreensScene& scene) {
  const CameraController::TileReach& reach = Fitting()->tileReach;
  const Camera* camera = Camera::main();
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  for (const Handle<SquareView>& handle : scene.Sub()->SquareViews) {
    const SquareView* v = handle.Get();
    if (v == nullptr) continue;
    // The bottom layer casts no shadow: nothing lies under it.
    for (int k = v->Layer() > 0 ? 2 : 1; k-- > 0;) {
      const Rect& part = k == 0 ? reach.body : reach.castShadow;
      const Vector3 at = v->transform->Position();
      const Vector3 low = camera->WorldToScreenPoint(at + Vector3{part.x, part.y, 0});
      const Vector3 high = camera->WorldToScreenPoint(at + Vector3{part.xMax(), part.yMax(), 0});
      left = std::min(left, low.x);
      bottom = std::min(bottom, low.y);
      right = std::max(right, high.x);
      top = std::max(top, high.y);
    }
  }
  return {left, bottom, right - left, top - bottom};
}

TEST(BoardFitTest, ADeepBoardFillsTheBandAndItsOutermostTilesTakeTapsAtTheirEdges) {
  for (const Shape& shape : Shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    SceneStart start;
    start.level = 60;  // a generated board
    start.levels = {};
    start.pictures = true;
    start.width = shape.width;
    start.height = shape.height;
    EndScreensScene scene(start);
    scene.Seconds(1.0);  // the fly-in
    ASSERT_GE(scene.Board().boardDatas.size(), 3u);

    const Rect area = Fitting()->playArea();
    ASSERT_GT(area.height, 0);
    const Rect drawn = DrawnOnScreen(scene);
    const float margin = CameraController::BoardMargin * UnitPixels();
    EXPECT_GE(drawn.x, area.x + margin - 1);
    EXPECT_LE(drawn.xMax(), area.xMax() - margin + 1);
    EXPECT_GE(drawn.y, area.y + margin - 1);
    EXPECT_LE(drawn.yMax(), area.yMax() - margin + 1);
    EXPECT_NEAR(drawn.center().y, area.center().y, 1);
    EXPECT_NEAR(drawn.center().x, area.center().x, 1);
    // As large as it goes: the band's width or height is used up, or the tiles are at their largest.
    const bool filled = std::abs(drawn.x - (area.x + margin)) < 1 || std::abs(drawn.y - (area.y + margin)) < 1 ||
                        std::abs(UnitPixels() - Fitting()->largestTile()) < 0.01f;
    EXPECT_TRUE(filled) << "drawn " << drawn << " in " << area;
    scene.SavePng(Name("board_fit", shape));

    // The uncovered tiles furthest left, right, down and up, each tapped just inside its outer edge.
    SquareView* far[4] = {};
    for (const Handle<SquareView>& handle : scene.Sub()->SquareViews) {
      SquareView* v = handle.Get();
      if (v == nullptr || !v->Actived()) continue;
      const Vector3 p = v->transform->Position();
      if (far[0] == nullptr || p.x < far[0]->transform->Position().x) far[0] = v;
      if (far[1] == nullptr || p.x > far[1]->transform->Position().x) far[1] = v;
      if (far[2] == nullptr || p.y < far[2]->transform->Position().y) far[2] = v;
      if (far[3] == nullptr || p.y > far[3]->transform->Position().y) far[3] = v;
    }
    const Vector3 outward[4] = {{-0.42f, 0, 0}, {0.42f, 0, 0}, {0, -0.42f, 0}, {0, 0.42f, 0}};
    std::set<SquareView*> tapped;
    for (int k = 0; k < 4; ++k) {
      ASSERT_NE(far[k], nullptr);
      if (!tapped.insert(far[k]).second) continue;
      scene.harness->TapWorld(far[k]->transform->Position() + outward[k]);
      scene.Settle(2);
      EXPECT_FALSE(far[k]->gameObject->activeSelf()) << "tile " << k << " not taken";
      scene.Seconds(0.8);
    }
  }
}

TEST(BoardFitTest, TheFirstLevelsNineTilesKeepTheFormulasSize) {
  for (const Shape& shape : Shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    SceneStart start;  // the 3 x 3 first level
    start.pictures = true;
    start.width = shape.width;
    start.height = shape.height;
    EndScreensScene scene(start);
    const ScreenAnchor* tray = Object::FindObjectOfType<ScreenAnchor>();
    ASSERT_NE(tray, nullptr);
    // The nine tiles alone would fill the band with tiles three times the tray's: they keep the
    // size the fixed formula gives them, about twice the tray's.
    const Vector2 size = scene.Board().BoardSizeMax();
    const float ratio = static_cast<float>(shape.height) / static_cast<float>(shape.width);
    const float formulaPixels =
        static_cast<float>(shape.height) / (2 * CameraController::FitSize(size.x, size.y, ratio));
    EXPECT_NEAR(UnitPixels(), formulaPixels, 0.5f);
    EXPECT_GT(UnitPixels(), 1.2f * tray->PixelsPerUnit());
    EXPECT_LT(UnitPixels(), 2.6f * tray->PixelsPerUnit());
    scene.SavePng(Name("first_level_fit", shape));
  }
}

}  // namespace
