// The small effect and fitting components on the headless engine: the camera keeping its
// reference width on a tall and a wide screen (and never compounding), the background covering
// the view, the praise picture's choice, the grid points, the pop's timeline, and each one's
// answer to what it cannot work with.
#include <gtest/gtest.h>

#include <vector>

#include "board_view/CameraController.h"
#include "board_view/CameraExtra.h"
#include "board_view/DestroyObject.h"
#include "board_view/FillToScreen.h"
#include "board_view/FixPosition.h"
#include "board_view/GoodEffect.h"
#include "board_view/Grid.h"
#include "board_view/SortingOrder.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"
#include "support/TestHarness.h"

namespace {

Camera* MakeCamera(float size) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->orthographicSize = size;
  return camera;
}

TEST(CameraExtraTest, ATallScreenWidensTheViewAndAWideOneKeepsIt) {
  //  width  height  size after  scaler
  struct Row {
    int width, height;
    float size, scaler;
  };
  const Row rows[] = {
      {900, 1950, 9.75f, 1.21875f},  // 9 : 19.5
      {768, 1024, 8.0f, 1.0f},       // 3 : 4
      {900, 1600, 8.0f, 1.0f},       // the reference itself
  };
  for (const Row& r : rows) {
    TestHarness harness({.width = r.width, .height = r.height});
    Camera* camera = MakeCamera(8);
    auto* extra = camera->gameObject->AddComponent<CameraExtra>();
    EXPECT_NEAR(camera->orthographicSize, r.size, 0.01f) << r.width << "x" << r.height;
    EXPECT_NEAR(extra->OrthographicSizeScaler(), r.scaler, 0.01f);
    extra->RestoreOriginal();
    EXPECT_EQ(camera->orthographicSize, 8);
  }
}

TEST(CameraExtraTest, RescalesStartFromTheRecordedSizeAndNeverCompound) {
  TestHarness harness({.width = 900, .height = 1950});
  Camera* camera = MakeCamera(8);
  auto* extra = camera->gameObject->AddComponent<CameraExtra>();
  extra->preserveHorizontalFov = true;
  extra->Apply();
  const float once = camera->orthographicSize;
  extra->Apply();
  EXPECT_FLOAT_EQ(camera->orthographicSize, once) << "a second call must not compound";

  // A reference without height gives no ratio to scale by: the view stays.
  extra->referenceAspect = {9, 0};
  extra->Apply();
  EXPECT_FLOAT_EQ(camera->orthographicSize, once);
  std::vector<Vector3> two(2);
  EXPECT_FALSE(extra->CalculateFrustumCorners(0, two)) << "two slots for four corners";
  const auto corners = extra->CalculateFrustumCorners(0);
  EXPECT_NEAR(corners[0].x, -camera->orthographicSize * camera->aspect(), 0.01f);
  EXPECT_NEAR(corners[2].y, camera->orthographicSize, 0.01f);
  EXPECT_NEAR(CameraExtra::HFov2VFov(CameraExtra::VFov2HFov(60, 0.5f), 0.5f), 60, 0.01f);
}

TEST(EffectsTest, TheBackgroundCoversTheViewAndWithoutAPictureNothingHappens) {
  TestHarness harness({.width = 540, .height = 960});
  Camera* camera = MakeCamera(8);
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<FillToScreen>();
  GameObject* back = GameObject::Create("Background");
  auto* picture = back->AddComponent<SpriteRenderer>();
  Sprite art;
  art.rect = {0, 0, 200, 400};
  picture->SetSprite(&art);
  back->AddComponent<FillToScreen>();
  harness.Step();
  EXPECT_EQ(plain->transform->LocalScale(), (Vector3{1, 1, 1}));
  Vector3 size = picture->bounds().size;
  EXPECT_NEAR(size.y, 16, 0.01f);
  EXPECT_NEAR(size.x, 16 * 540.0f / 960.0f, 0.01f);
  EXPECT_EQ(back->transform->LocalScale().z, 1) << "the picture keeps its depth";
  camera->orthographicSize = 9;  // a level load refits the camera
  harness.Step();
  size = picture->bounds().size;
  EXPECT_NEAR(size.y, 18, 0.01f);
  // The board camera moves to frame a level: the picture follows it, or bare edges show.
  camera->transform->SetPosition({1.5f, -2, camera->transform->Position().z});
  harness.Step();
  const Vector3 centre = picture->bounds().center;
  EXPECT_NEAR(centre.x, 1.5f, 0.01f);
  EXPECT_NEAR(centre.y, -2, 0.01f);

  Sprite empty;
  picture->SetSprite(&empty);
  harness.log().Clear();
  back->GetComponent<FillToScreen>()->ResizeSpriteToScreen();
  EXPECT_EQ(harness.log().Count(LogLevel::Warning), 1u) << "a picture of no size is never divided by";
}

TEST(EffectsTest, PraiseClampsItsChoiceAndGoesAfterItsLifetime) {
  TestHarness harness;
  Sprite good;
  Sprite great;
  GameObject* praise = GameObject::Create("Praise");
  auto* effect = praise->AddComponent<GoodEffect>();
  effect->main = praise->AddComponent<SpriteRenderer>();
  effect->sp = {&good, &great};
  effect->Set(5);
  EXPECT_EQ(effect->main->sprite(), &great) << "an index beyond the list shows the last picture";
  const Handle<GameObject> alive(praise);
  harness.StepSeconds(0.9);
  EXPECT_TRUE(alive);
  harness.StepSeconds(0.2);
  EXPECT_FALSE(alive);

  GameObject* bare = GameObject::Create("Bare");
  const Handle<GameObject> bareAlive(bare);
  harness.log().Clear();
  bare->AddComponent<GoodEffect>()->Set(0);
  harness.Step();
  EXPECT_EQ(harness.log().Count(LogLevel::Warning), 1u) << "no pictures: one line, never a read before the list";
  EXPECT_FALSE(bareAlive);
}

TEST(EffectsTest, GridPointsSortingAndAFixedPosition) {
  TestHarness harness({.width = 540, .height = 960});
  MakeCamera(8);
  const std::vector<Vector3> points = Grid::GetPointsToScreen(2, 3);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, -4.5f + 3, 0.01f);
  EXPECT_NEAR(points[0].y, 0, 0.01f);
  EXPECT_TRUE(Grid::GetPointsToScreen(1, 5).empty());

  GameObject* ranked = GameObject::Create("Ranked");
  auto* renderer = ranked->AddComponent<SpriteRenderer>();
  ranked->AddComponent<SortingOrder>()->order = 42;
  GameObject* bare = GameObject::Create("NoRenderer");
  bare->AddComponent<SortingOrder>()->order = 7;
  GameObject* pinned = GameObject::Create("Pinned", ranked->transform);
  pinned->AddComponent<FixPosition>()->position = {1, 2, 0};
  harness.log().Clear();
  harness.Step();
  EXPECT_EQ(renderer->sortingOrder(), 42);
  EXPECT_EQ(harness.log().Count(LogLevel::Warning), 1u) << "no renderer to rank: one line";
  ranked->transform->SetPosition({5, 5, 0});
  harness.Step();
  EXPECT_EQ(pinned->transform->Position(), (Vector3{1, 2, 0}));
}

TEST(EffectsTest, ThePopSwellsShakesTheCameraShrinksAndGoes) {
  TestHarness harness;
  Camera* camera = MakeCamera(8);
  camera->gameObject->AddComponent<CameraController>();
  GameObject* pop = GameObject::Create("Pop");
  pop->AddComponent<DestroyObject>();
  const Handle<GameObject> alive(pop);
  harness.StepSeconds(0.3);
  EXPECT_NEAR(pop->transform->LocalScale().x, DestroyObject::PopScale, 0.02f);
  harness.StepSeconds(0.65);
  EXPECT_NE(camera->transform->Position(), (Vector3{0, 0, -10})) << "the camera shakes at 0.9 s";
  harness.StepSeconds(0.6);
  EXPECT_NEAR(pop->transform->LocalScale().x, 0, 0.02f);
  EXPECT_EQ(camera->transform->Position(), (Vector3{0, 0, -10}));
  harness.StepSeconds(0.5);
  EXPECT_FALSE(alive);

  // Without a camera controller the pop still runs, with one line instead of the shake.
  Object::DestroyImmediate(camera->GetComponent<CameraController>());
  GameObject* quiet = GameObject::Create("Quiet");
  quiet->AddComponent<DestroyObject>();
  harness.log().Clear();
  harness.StepSeconds(2.1);
  EXPECT_EQ(harness.log().Count(LogLevel::Warning), 1u);
}

}  // namespace
