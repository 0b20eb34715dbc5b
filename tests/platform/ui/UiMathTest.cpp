// The math under the UI components: offsets, canvas scaling and scroll motion, each checked
// without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/CanvasScaling.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScrollMotion.h"

namespace {

using namespace UI;

void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-4) << what << " " << actual;
  EXPECT_NEAR(expected.y, actual.y, 1e-4) << what << " " << actual;
  EXPECT_NEAR(expected.width, actual.width, 1e-4) << what << " " << actual;
  EXPECT_NEAR(expected.height, actual.height, 1e-4) << what << " " << actual;
}

TEST(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
  RectLayout layout = RectLayout::Stretch();
  const Rect parent{0, 0, 540, 960};
  layout.SetOffsetMin({20, 100});  // lift the bottom edge, inset the left one
  ExpectRect({20, 100, 520, 860}, layout.Place(parent), "after offset min");
  layout.SetOffsetMax({0, -50});  // the notch margin at the top
  ExpectRect({20, 100, 520, 810}, layout.Place(parent), "after offset max");
  EXPECT_EQ(layout.OffsetMin(), Vector2(20, 100));
  EXPECT_EQ(layout.OffsetMax(), Vector2(0, -50));
}

TEST(CanvasScaling, ScalesTheReferenceLayoutToTheScreen) {
  const Vector2 reference{540, 960};
  struct Case {
    Vector2 screen;
    float match;
    float expected;
  };
  // clang-format off
  const Case cases[] = {
      //  screen        match  factor
      {{540, 960},     0.5f,  1.0f},
      {{1080, 1920},   0.5f,  2.0f},
      {{1080, 1920},   0.0f,  2.0f},
      {{1080, 960},    0.0f,  2.0f},                 // follows the width
      {{1080, 960},    1.0f,  1.0f},                 // follows the height
      {{1080, 960},    0.5f,  std::sqrt(2.0f)},      // halfway on the log scale
      {{720, 1600},    0.5f,  std::sqrt((720.0f / 540) * (1600.0f / 960))},
      {{0, 960},       0.5f,  1.0f},                 // a minimised window changes nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, CanvasScaling::ScaleFactor(c.screen, reference, c.match), 1e-4)
        << c.screen << " match " << c.match;
  }
  // On a screen twice as large the canvas keeps its authored size; on a wider one it gains width.
  EXPECT_EQ(CanvasScaling::CanvasSize({1080, 1920}, 2), Vector2(540, 960));
  const float wide = CanvasScaling::ScaleFactor({1080, 1440}, reference, 1);
  EXPECT_NEAR(CanvasScaling::CanvasSize({1080, 1440}, wide).x, 720, 1e-3);
  EXPECT_NEAR(CanvasScaling::CanvasSize({1080, 1440}, wide).y, 960, 1e-3);

  // Expand: the whole 540 x 960 layout fits, the longer side gains canvas units.
  // screen, canvas size
  const std::pair<Vector2, Vector2> expand[] = {
      {{1080, 1920}, {540, 960}},   // 9 : 16
      {{1080, 2340}, {540, 1170}},  // 9 : 19.5: taller, the width kept
      {{768, 1024}, {720, 960}},    // 3 : 4: wider, the height kept
      {{1440, 1080}, {1280, 960}},  // landscape
      {{0, 960}, {0, 960}},         // a minimised window: factor 1
  };
  for (const auto& [screen, canvas] : expand) {
    const Vector2 size = CanvasScaling::CanvasSize(screen, CanvasScaling::ExpandFactor(screen, reference));
    EXPECT_NEAR(size.x, canvas.x, 1e-3) << screen;
    EXPECT_NEAR(size.y, canvas.y, 1e-3) << screen;
  }
}

// A vertical list: a viewport 300 tall, content 1000 tall whose top edge is at the viewport's top
// when the content's y position is 0 (content pivot at its top edge). Positive y scrolls down.
struct ListFixture {
  ScrollMotion motion;
  Vector2 position;

  ScrollGeometry Geometry() const {
    return {Rect{0, 300 - 1000 + position.y, 200, 1000}, Rect{0, 0, 200, 300}, Vector2{0, 1}};
  }
  // A drag of `distance` upwards over `frames` frames of 1/60 s, then the lift.
  void Flick(float distance, int frames) {
    motion.BeginDrag(position, {100, 100});
    for (int f = 1; f <= frames; ++f) {
      position = motion.Drag({100, 100 + distance * f / frames}, Geometry(), position);
      position = motion.Step(position, Geometry(), 1.0f / 60);
    }
    motion.EndDrag();
  }
  // Steps until the content rests; answers the frame count (or -1 past the limit).
  int Settle(int limit) {
    for (int f = 1; f <= limit; ++f) {
      position = motion.Step(position, Geometry(), 1.0f / 60);
      if (motion.velocity == Vector2{} && motion.Offset(Geometry(), {}) == Vector2{}) return f;
    }
    return -1;
  }
};

TEST(ScrollMotion, AFlickCoastsThenSettles) {
  ListFixture list;
  list.motion.horizontal = false;
  list.Flick(120, 6);  // 120 units in 0.1 s
  EXPECT_NEAR(list.position.y, 120, 1e-3);
  EXPECT_GT(list.motion.velocity.y, 300);
  const int frames = list.Settle(600);
  ASSERT_GT(frames, 10) << "coasting should last a while";
  EXPECT_GT(list.position.y, 250) << "inertia carries the content past the lift point";
  EXPECT_LE(list.position.y, 700) << "the list stays within its range";
  EXPECT_EQ(list.position.x, 0);

  // Without inertia the content stops where the finger lifted.
  ListFixture still;
  still.motion.inertia = false;
  still.Flick(120, 6);
  EXPECT_EQ(still.Settle(5), 1);
  EXPECT_NEAR(still.position.y, 120, 1e-3);
}

TEST(ScrollMotion, BoundsRules) {
  // Pulled 200 past the top: elastic follows part of the pull and springs back, clamped stops at
  // the edge, unrestricted goes the whole way and stays.
  ListFixture elastic;
  elastic.motion.inertia = false;
  elastic.Flick(-200, 10);
  EXPECT_LT(elastic.position.y, 0);
  EXPECT_GT(elastic.position.y, -200);
  const int frames = elastic.Settle(120);
  ASSERT_GT(frames, 0) << "springs back within two seconds";
  EXPECT_NEAR(elastic.position.y, 0, 1e-3);

  ListFixture clamped;
  clamped.motion.movementType = MovementType::Clamped;
  clamped.Flick(-200, 10);
  EXPECT_NEAR(clamped.position.y, 0, 1e-3);
  clamped.Flick(2000, 10);  // and thrown hard past the bottom end
  clamped.Settle(600);
  EXPECT_NEAR(clamped.position.y, 700, 1e-3);

  ListFixture free;
  free.motion.movementType = MovementType::Unrestricted;
  free.motion.inertia = false;
  free.Flick(-200, 10);
  free.Settle(60);
  EXPECT_NEAR(free.position.y, -200, 1e-3);
}

TEST(ScrollMotion, NormalizedPositionRunsFromBottomToTop) {
  ListFixture list;
  EXPECT_NEAR(ScrollMotion::NormalizedPosition(list.Geometry()).y, 1, 1e-5);  // at the top
  list.position.y = 700;
  EXPECT_NEAR(ScrollMotion::NormalizedPosition(list.Geometry()).y, 0, 1e-5);
  list.position.y = 350;
  EXPECT_NEAR(ScrollMotion::NormalizedPosition(list.Geometry()).y, 0.5f, 1e-5);
}

}  // namespace
