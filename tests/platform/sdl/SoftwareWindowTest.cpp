// The software renderer drawing into a window: on SDL's dummy video driver, whose windows have a
// pixel buffer as a desktop's do. The window shows the frame, which reads back as drawn
// and follows a resize.
#include <gtest/gtest.h>

#include "platform/sdl/SoftwareRenderer.h"

namespace {

class SoftwareWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_TRUE(started) << SDL_GetError();
    window = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 120, 80, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // A frame with the left half red and the right half blue, read back.
  Image Draw() {
    const Vector2 size = renderer->ScreenSize();
    renderer->BeginFrame(Color::black);
    renderer->DrawRect(Rect{0, 0, size.x / 2, size.y}, Color::red);
    renderer->DrawRect(Rect{size.x / 2, 0, size.x / 2, size.y}, Color::blue);
    renderer->EndFrame();
    return renderer->ReadPixels();
  }

  bool started = false;
  SDL_Window* window = nullptr;
  std::unique_ptr<SoftwareRenderer> renderer;
};

TEST_F(SoftwareWindow, WindowShowsTheFrameAsDrawnAndFollowsAResize) {
  renderer = std::make_unique<SoftwareRenderer>(0, 0, "", window);
  ASSERT_TRUE(renderer->Ok());
  for (const auto& [w, h] : {std::pair{120, 80}, std::pair{200, 150}}) {
    SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
    renderer->RefreshOutputSize();
    ASSERT_EQ(renderer->ScreenSize(), Vector2(static_cast<float>(w), static_cast<float>(h)));
    const Image frame = Draw();
    ASSERT_EQ(frame.width, w);
    ASSERT_EQ(frame.height, h);
    EXPECT_EQ(frame.pixels[static_cast<size_t>(h / 2) * w + 2], 0xFF0000FFu) << "opaque red on the left";
    EXPECT_EQ(frame.pixels[static_cast<size_t>(h / 2) * w + w - 3], 0xFFFF0000u) << "opaque blue on the right";
    // What the window shows is what was drawn.
    const SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const char*>(shown->pixels) + (h / 2) * shown->pitch);
    EXPECT_EQ(row[2] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(row[w - 3] & 0xFFFFFFu, 0x0000FFu);
    renderer->PresentAgain();  // an uncovered window is shown again from the kept frame
    EXPECT_EQ(renderer->ReadPixels().pixels, frame.pixels);
  }
}

}  // namespace
