// The software renderer drawing into a window: on SDL's dummy video driver, whose windows have a
// pixel buffer as a desktop's do. The window shows the frame, which reads back as drawn
// and follows a resize, also when SDL hands the new window surface back at the old address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/sdl/SoftwareRenderer.h"

namespace {

// SDL's allocations through an allocator that hands a freed small block straight back to the next
// request of its size, as a C library's does: a window surface freed by a resize and made again
// comes back at the same address. Large blocks (the pixels) are freed for real, so drawing into
// an old frame's pixels is a use after free. Installed for one test, then the old one is back.
class ReusingAllocator {
 public:
  ReusingAllocator() {
    SDL_GetMemoryFunctions(&original.malloc, &original.calloc, &original.realloc, &original.free);
    SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free);
  }
  ~ReusingAllocator() {
    SDL_SetMemoryFunctions(original.malloc, original.calloc, original.realloc, original.free);
    std::lock_guard guard(lock);
    for (auto& [size, blocks] : pool)
      for (void* block : blocks) original.free(block);
    pool.clear();
    sizes.clear();
  }
  ReusingAllocator(const ReusingAllocator&) = delete;
  ReusingAllocator& operator=(const ReusingAllocator&) = delete;

 private:
  static constexpr size_t SmallBlock = 512;  // surfaces, formats, blit maps: reused; pixels are not

  static void* Malloc(size_t size) {
    std::lock_guard guard(lock);
    if (size <= SmallBlock) {
      auto& blocks = pool[size];
      if (!blocks.empty()) {
        void* block = blocks.back();
        blocks.pop_back();
        sizes[block] = size;
        return block;
      }
    }
    void* block = original.malloc(size);
    if (block != nullptr) sizes[block] = size;
    return block;
  }
  static void* Calloc(size_t count, size_t size) {
    void* block = Malloc(count * size);
    if (block != nullptr) std::memset(block, 0, count * size);
    return block;
  }
  static void* Realloc(void* old, size_t size) {
    if (old == nullptr) return Malloc(size);
    size_t oldSize = 0;
    {
      std::lock_guard guard(lock);
      auto it = sizes.find(old);
      if (it == sizes.end()) return original.realloc(old, size);  // from before the test
      oldSize = it->second;
    }
    void* block = Malloc(size);
    if (block != nullptr) std::memcpy(block, old, std::min(oldSize, size));
    Free(old);
    return block;
  }
  static void Free(void* block) {
    if (block == nullptr) return;
    std::lock_guard guard(lock);
    auto it = sizes.find(block);
    if (it == sizes.end()) {
      original.free(block);  // from before the test
      return;
    }
    const size_t size = it->second;
    sizes.erase(it);
    if (size <= SmallBlock) {
      pool[size].push_back(block);
    } else {
      original.free(block);
    }
  }

  struct Functions {
    SDL_malloc_func malloc;
    SDL_calloc_func calloc;
    SDL_realloc_func realloc;
    SDL_free_func free;
  };
  static inline Functions original{};
  static inline std::mutex lock;
  static inline std::map<void*, size_t> sizes;              // live blocks handed out, by address
  static inline std::map<size_t, std::vector<void*>> pool;  // freed small blocks, by size
};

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

// A run of resizes, some of which get the new window surface at the old surface's address: each
// frame is drawn where the window shows it, at the window's new size.
TEST_F(SoftwareWindow, EveryResizeRetargetsTheFrameWhereverSdlPutsTheNewSurface) {
  std::set<const SDL_Surface*> surfaces;
  int sameAddress = 0;
  {
    ReusingAllocator allocator;
    renderer = std::make_unique<SoftwareRenderer>(0, 0, "", window);
    ASSERT_TRUE(renderer->Ok());
    const SDL_Surface* last = SDL_GetWindowSurface(window);
    for (const auto& [w, h] : {std::pair{200, 150}, std::pair{96, 64}, std::pair{200, 150}, std::pair{64, 200},
                               std::pair{300, 40}, std::pair{120, 80}, std::pair{121, 81}}) {
      SDL_SetWindowSize(window, w, h);
      SDL_PumpEvents();
      renderer->RefreshOutputSize();
      ASSERT_EQ(renderer->ScreenSize(), Vector2(static_cast<float>(w), static_cast<float>(h)));
      const Image frame = Draw();
      ASSERT_EQ(frame.width, w);
      ASSERT_EQ(frame.height, h);
      const SDL_Surface* shown = SDL_GetWindowSurface(window);
      ASSERT_NE(shown, nullptr);
      if (shown == last) ++sameAddress;
      last = shown;
      surfaces.insert(shown);
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const char*>(shown->pixels) + (h / 2) * shown->pitch);
      EXPECT_EQ(row[1] & 0xFFFFFFu, 0xFF0000u) << w << "x" << h << ": red on the left of the window";
      EXPECT_EQ(row[w - 2] & 0xFFFFFFu, 0x0000FFu) << w << "x" << h << ": blue on the right of the window";
    }
    renderer.reset();
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  EXPECT_GT(sameAddress, 0) << "no resize handed the surface back at the same address, so this test proves nothing";
}

}  // namespace
