// The SDL back-ends: a resizable high-DPI window with an accelerated renderer (software when
// that fails), or headless drawing into an offscreen surface with SDL's dummy drivers.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Backend.h"
#include "platform/gfx/SoftMipFile.h"
#include "platform/gfx/SoftwareCanvas.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlOutput.h"

class SdlBackend final : public IBackend {
 public:
  // Use CreateBackend; answers null (one error line) when SDL or the output cannot start.
  static std::unique_ptr<SdlBackend> Create(const BackendOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool IsHeadless() const override { return options.headless; }
  IRenderer& Renderer() override { return *renderer; }
  IAudio& Audio() override { return *audio; }
  SpriteAtlas& Sprites() override { return sprites; }

  void SetCallbacks(BackendCallbacks newCallbacks) override { callbacks = std::move(newCallbacks); }
  bool PumpEvents() override;
  void InjectPointer(const RawPointer& pointer) override { injected.push_back(pointer); }
  float PixelsPerPoint() const override;

  double Now() const override;
  void WaitForNextFrame(int targetFrameRate, double idleSeconds = 0) override;
  WakeFunction Waker() const override;

  bool SetOutputSize(int width, int height) override;
  bool SavePng(const std::string& path) override;
  bool OpenURL(const std::string& url) override;
  const std::vector<std::string>& OpenedUrls() const override { return openedUrls; }

  // What draws: an SDL render driver ("opengl", ...) or "software" (our rasteriser).
  std::string RendererName() const;

 private:
  explicit SdlBackend(const BackendOptions& options);
  bool Start();
  // A baked atlas read and made ready for the renderer off the main thread.
  struct BakedAtlas {
    std::string index;            // the path of "<name>.index"
    std::vector<Sprite> sprites;  // from it
    int width = 0;                // atlas size in pixels; 0 when nothing was read
    int height = 0;
    std::unique_ptr<SoftMipFile> mips;   // the software renderer's baked levels, read as sprites are drawn
    std::unique_ptr<RawImageFile> file;  // or its raw atlas, read and halved as sprites are drawn
    std::vector<SoftTexture> soft;       // prepared for the software renderer (from the PNG)
    std::vector<Image> accelerated;      // prepared for the accelerated one
    std::string problem;                 // what is wrong with a damaged atlas file; empty when none
  };
  static BakedAtlas ReadBaked(const std::string& name, bool software);
  TextureId Adopt(BakedAtlas& atlas);
  void LoadArt();
  void HandleEvent(const SDL_Event& event);
  void Report(const RawPointer& pointer);
  Vector2 WindowToOutput(float x, float y) const;
  int FingerSlot(SDL_FingerID id, bool allocate);

  BackendOptions options;
  BackendCallbacks callbacks;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;  // the accelerated window's; owned, destroyed after `renderer`
  std::unique_ptr<SdlOutput> renderer;
  std::unique_ptr<SdlAudio> audio;
  SpriteAtlas sprites;
  std::future<BakedAtlas> artLoad;  // started first thing, taken by LoadArt
  std::future<BakedAtlas> facesLoad;

  bool quitRequested = false;
  bool mouseHeld = false;
  std::unordered_map<SDL_FingerID, int> fingerSlots;  // OS finger -> our small id (1 up)
  std::deque<RawPointer> injected;
  std::vector<std::string> openedUrls;

  std::chrono::steady_clock::time_point startTime;
  std::chrono::steady_clock::time_point nextFrame;  // when the next frame is due
};
