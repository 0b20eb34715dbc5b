// The camera's conversions, the point query's choice among overlapping colliders, sprite
// renderers drawn in sorting order, and touches built from raw pointer events.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/EngineHooks.h"
#include "platform/engine/GUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/TestHarness.h"

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << actual;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << actual;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << actual;
}

class SceneQueryTest : public ::testing::Test {
 protected:
  SceneQueryTest() : h(TestHarness::Options{540, 960, 1.0 / 60.0, true}) {}
  void SetUp() override {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    camera = go->AddComponent<Camera>();
    camera->orthographicSize = 8;
    go->transform->SetPosition({1, 2, -10});
    body.name = "Square/Body";
    body.texture = 1;
    body.rect = {0, 0, 100, 100};
    face.name = "Face/3";
    face.texture = 1;
    face.rect = {0, 0, 80, 80};
  }
  GameObject* Tile(const std::string& name, Vector3 at, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform->SetPosition(at);
    go->AddComponent<BoxCollider2D>();
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(&body);
    r->SetSortingOrder(order);
    return go;
  }
  TestHarness h;
  Camera* camera = nullptr;
  Sprite body;
  Sprite face;
};

TEST_F(SceneQueryTest, CameraConversionsRoundTrip) {
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
  //   screen point         world point
  struct Row {
    Vector3 screen, world;
  };
  const Row rows[] = {
      {{270, 480, 10}, {1, 2, 0}},         // centre of the screen is the camera's position
      {{0, 0, 10}, {1 - 4.5f, 2 - 8, 0}},  // bottom-left: half height 8, half width 8 * 0.5625
      {{540, 960, 10}, {1 + 4.5f, 2 + 8, 0}},
      {{135, 720, 12}, {1 - 2.25f, 2 + 4, 2}},
  };
  for (const Row& r : rows) {
    ExpectNear(camera->ScreenToWorldPoint(r.screen), r.world);
    ExpectNear(camera->WorldToScreenPoint(r.world), r.screen);
  }
  ExpectNear(camera->ViewportToWorldPoint({1, 1, 0}), {5.5f, 10, -10});
  ExpectNear(camera->WorldToViewportPoint({1, 2, 0}), {0.5f, 0.5f, 10});
  h.engine().SetScreenSize(960, 540);
  ExpectNear(camera->ScreenToWorldPoint({960, 540, 10}), {1 + 8 * 960.0f / 540.0f, 10, 0});
}

TEST_F(SceneQueryTest, PointQueryAnswersTheColliderNearestTheCamera) {
  GameObject* lower = Tile("lower", {0, 0, 0}, 10);
  GameObject* upper = Tile("upper", {0.5f, 0.5f, -1}, 1010);
  GameObject* sameLayerLeft = Tile("left", {3, 0, 0}, 30);
  GameObject* sameLayerRight = Tile("right", {4, 0, 0}, 40);
  //   world point     expected
  struct Row {
    Vector2 at;
    GameObject* want;
  };
  const Row rows[] = {
      {{-0.4f, -0.4f}, lower},                                  // only the lower tile
      {{0.2f, 0.2f}, upper},                                    // both: the upper one is nearer the camera
      {{0.9f, 0.9f}, upper},      {{3.5f, 0}, sameLayerRight},  // on the shared edge: the higher sorting order
      {{2.6f, 0}, sameLayerLeft}, {{10, 10}, nullptr},
  };
  for (const Row& r : rows) {
    Collider2D* hit = Physics2D::OverlapPoint(r.at);
    EXPECT_EQ(hit != nullptr ? hit->gameObject : nullptr, r.want) << r.at;
  }
  EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 2u);
  upper->SetActive(false);
  EXPECT_EQ(Physics2D::Raycast({0.2f, 0.2f}, {0, 0}).collider->gameObject, lower);

  upper->SetActive(true);
  upper->transform->SetLocalScale({2, 2, 1});  // the box follows the transform's scale
  EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 1.4f})->gameObject, upper);
}

TEST_F(SceneQueryTest, SpritesDrawBySortingOrderThenTheOverlay) {
  GameObject* a = Tile("a", {0, 0, 0}, 20);
  GameObject* b = Tile("b", {0, 0, 0}, 5);
  auto* faceRenderer = GameObject::Create("face", a->transform)->AddComponent<SpriteRenderer>();
  faceRenderer->SetSprite(&face);
  faceRenderer->SetSortingOrder(21);
  b->GetComponent<SpriteRenderer>()->SetColor({1, 0, 0, 1});
  EngineHooks::overlayDraw = [](IRenderer& r) { r.DrawRect(Rect{0, 0, 10, 10}, Color::white); };
  h.Step();
  const auto& calls = h.recorder()->calls;
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(calls[1].name, "Square/Body");
  EXPECT_EQ(calls[2].name, "Face/3");
  EXPECT_EQ(calls[3].kind, RecordingRenderer::Call::Kind::Rect);
  EXPECT_EQ(h.recorder()->clearColor, camera->backgroundColor);
  // The body of a at world (0, 0): the camera at (1, 2) sees it left of and below the centre;
  // 960 pixels span 16 units, so one unit is 60 pixels.
  EXPECT_NEAR(calls[1].quad.corners[0].x, 270 - 60 - 30, 1e-3f);
  EXPECT_NEAR(calls[1].quad.corners[0].y, 480 - 120 - 30, 1e-3f);

  a->transform->SetLocalScale({2, 1, 1});
  const SpriteRenderer::Bounds box = a->GetComponent<SpriteRenderer>()->bounds();
  ExpectNear(box.size, {2, 1, 0});
  ExpectNear(box.center, {0, 0, 0});
  h.Step();
  const int drawn = h.recorder()->frames;
  h.Step(3);
  EXPECT_EQ(h.recorder()->frames, drawn) << "nothing changed, nothing drawn";
  b->transform->SetPosition({0, 1, 0});
  h.Step();
  EXPECT_EQ(h.recorder()->frames, drawn + 1);
}

struct FrameTime : Component {
  FrameTime() { wantsGUI = true; }
  void OnGUI() override { GUI::Label({0, 0, 540, 19}, "16.7 ms (60 fps)", 19, {0, 0, 0.5f, 1}); }
};

TEST_F(SceneQueryTest, GuiOverlaysDrawOnTopEveryFrame) {
  Tile("a", {0, 0, 0}, 0);
  GameObject* overlay = GameObject::Create("fps");
  overlay->AddComponent<FrameTime>();
  h.Step();
  const auto& calls = h.recorder()->calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].kind, RecordingRenderer::Call::Kind::Text);
  EXPECT_EQ(calls[1].name, "16.7 ms (60 fps)");
  EXPECT_EQ(calls[1].quad.corners[0].y, 960 - 19) << "top-left origin becomes bottom-left pixels";
  const int frames = h.recorder()->frames;
  h.Step(2);
  EXPECT_EQ(h.recorder()->frames, frames + 2);
  overlay->SetActive(false);
  h.Step(2);
  EXPECT_EQ(h.recorder()->frames, frames + 3);
  h.log().Clear();
  GUI::Label({0, 0, 1, 1}, "x", 10, Color::white);
  EXPECT_EQ(h.log().Count(LogLevel::Error), 1u);
}

TEST_F(SceneQueryTest, TouchesFollowTheirFingersAndTheMouseIsTouchZero) {
  h.Press({100, 100}, 1);
  h.Release({100, 100}, 1);  // pressed and lifted between two frames
  h.Press({300, 300}, 0);
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 300, 0));
  h.Move({310, 320}, 0);
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the quick tap ends one frame later";
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 20));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  h.Release({310, 320}, 0);
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));

  h.log().Clear();
  EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Ended);
  EXPECT_EQ(h.log().Count(LogLevel::Error), 1u);

  EXPECT_FALSE(Input::IsPointerOverUI(0));
  EngineHooks::pointerOverUI = [](int finger) { return finger == 2; };
  EXPECT_TRUE(Input::IsPointerOverUI(2));
}

TEST_F(SceneQueryTest, TapWorldReachesTheTileUnderIt) {
  GameObject* tile = Tile("tile", {3, -2, 0}, 0);
  struct Tapped : Component {
    int taps = 0;
    void Update() override {
      for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Ended) continue;
        const Vector3 w = Camera::main()->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        if (Physics2D::OverlapPoint({w.x, w.y}) == gameObject->GetComponent<Collider2D>()) ++taps;
      }
    }
  };
  auto* probe = tile->AddComponent<Tapped>();
  h.TapWorld({3.2f, -1.8f, 0});
  h.TapWorld({5, 5, 0});
  EXPECT_EQ(probe->taps, 1);
}

}  // namespace
