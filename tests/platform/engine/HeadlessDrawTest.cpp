// The engine on the real headless back-end: sprite renderers land on the right pixels in
// sorting order (also written as a PNG and read back), a screenshot holds the frame on screen,
// and injected pointers come through the pump.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/SdlImage.h"
#include "support/Pixels.h"
#include "support/TestHarness.h"

namespace {

Image Solid(int size, uint32_t abgr) {
  Image image;
  image.width = image.height = size;
  image.pixels.assign(static_cast<size_t>(size * size), abgr);
  return image;
}

uint32_t PixelAt(const Image& frame, int x, int yUp) {
  const int row = frame.height - 1 - yUp;
  return frame.pixels[static_cast<size_t>(row * frame.width + x)];
}

class HeadlessDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BackendOptions options;
    options.headless = true;
    options.audio = false;
    options.proceduralSprites = false;
    options.faceAtlas = false;
    auto backend = CreateBackend(options);
    ASSERT_NE(backend, nullptr);
    h = std::make_unique<TestHarness>(std::move(backend), TestHarness::Options{});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 8;  // 60 pixels per world unit on a 960-pixel-high screen
    camera->backgroundColor = Color::black;
    cam->transform->SetPosition({0, 0, -10});
  }
  Sprite MakeSprite(uint32_t abgr, const char* name) {
    Sprite s;
    s.name = name;
    s.texture = h->backend()->Renderer().CreateTexture(Solid(100, abgr));
    s.rect = {0, 0, 100, 100};
    return s;
  }
  SpriteRenderer* Place(const Sprite& sprite, Vector3 at, int order) {
    auto* r = GameObject::Create(sprite.name)->AddComponent<SpriteRenderer>();
    r->transform->SetPosition(at);
    r->SetSprite(&sprite);
    r->SetSortingOrder(order);
    return r;
  }
  std::unique_ptr<TestHarness> h;
  Camera* camera = nullptr;
};

TEST_F(HeadlessDrawTest, SpritesCoverEachOtherBySortingOrder) {
  const Sprite red = MakeSprite(0xFF0000FFu, "red");
  const Sprite blue = MakeSprite(0xFFFF0000u, "blue");
  const Sprite green = MakeSprite(0xFF00FF00u, "green");
  Place(red, {0, 0, 0}, 5);          // 60 x 60 pixels around the centre (270, 480)
  Place(blue, {0.5f, 0.5f, -1}, 3);  // nearer the camera but lower in order: under red
  Place(green, {-2, -2, 0}, 0)->SetFlipX(true);
  h->Step();
  const Image frame = h->backend()->Renderer().ReadPixels();
  ASSERT_EQ(frame.width, 540);
  ASSERT_EQ(frame.height, 960);
  //   x    y (up)   colour
  struct Row {
    int x, y;
    uint32_t abgr;
  };
  const Row rows[] = {
      {270, 480, 0xFF0000FFu},  // red and blue overlap: red is on top
      {250, 460, 0xFF0000FFu},  // red alone
      {320, 530, 0xFFFF0000u},  // blue alone
      {150, 360, 0xFF00FF00u},  // green at (-2, -2) world
      {10, 10, 0xFF000000u},    // background
  };
  for (const Row& r : rows) {
    EXPECT_EQ(PixelAt(frame, r.x, r.y) | 0xFF000000u, r.abgr) << r.x << "," << r.y;
  }
  // The file written holds that same frame.
  const auto png = std::filesystem::path(::testing::TempDir()) / "engine_sorting_order.png";
  ASSERT_TRUE(h->backend()->SavePng(png.string()));
  const Image saved = LoadPng(png.string());
  EXPECT_EQ(pixels::Differing(saved, frame), 0);
}

TEST_F(HeadlessDrawTest, ScreenshotsAreTakenEvenWhenNothingChanged) {
  const Sprite red = MakeSprite(0xFF0000FFu, "red");
  const Sprite green = MakeSprite(0xFF00FF00u, "green");
  Place(red, {0, 0, 0}, 0);
  Place(green, {-2, -2, 0}, 0);
  h->Step(2);
  const auto png = std::filesystem::path(::testing::TempDir()) / "engine_capture.png";
  std::filesystem::remove(png);
  ScreenCapture::CaptureScreenshot(png.string());
  h->Step();
  // The picture taken is the frame on screen, the right way up, not a blank one.
  const Image shot = LoadPng(png.string());
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  //   x    y (up)   colour
  const struct {
    int x, y;
    uint32_t abgr;
  } rows[] = {
      {270, 480, 0xFF0000FFu},  // red in the middle
      {150, 360, 0xFF00FF00u},  // green low on the left
      {150, 600, 0xFF000000u},  // where green would be upside down: background
  };
  for (const auto& r : rows) EXPECT_EQ(PixelAt(shot, r.x, r.y) | 0xFF000000u, r.abgr) << r.x << "," << r.y;
  EXPECT_EQ(Screen::width(), 540);
}

TEST_F(HeadlessDrawTest, InjectedPointersArriveThroughThePump) {
  h->Press({100, 200}, 1);
  h->Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
  h->Release({100, 200}, 1);
  h->Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
