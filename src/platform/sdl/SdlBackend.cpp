// The SDL back-ends. Pointer positions leave here in output pixels with y up, whatever the
// window's DPI, so the engine never sees window points or SDL's top-down coordinates.
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "platform/gfx/FaceAtlas.h"
#include "platform/gfx/ImageOps.h"
#include "platform/gfx/ProceduralArt.h"
#include "platform/sdl/SdlImage.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SoftwareRenderer.h"

namespace {

constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Builds from the same sources can land in several places; the font folder sits in the assets.
std::string FontFolder() { return AssetPath("fonts"); }

// Whether an accelerated renderer can be hardware. On a Linux desktop a GPU shows as a DRM
// device; without one OpenGL is a software rasteriser that costs a tenth of a second to start
// and draws no faster than ours.
bool HasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error);
#else
  return true;
#endif
}

// The game takes no typed text, so it needs no compose table (the dead-key sequences Xlib reads
// for its input method: about six thousand lines parsed when SDL opens the window system, some
// 12-15 ms of start-up). While SDL starts, Xlib is pointed at an empty table; the variable is put
// back afterwards, so a program the game opens (a browser for a link) keeps the person's own.
class NoComposeTable {
 public:
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
  NoComposeTable() {
    if (const char* value = std::getenv(VariableName)) saved = value;
    setenv(VariableName, "/dev/null", 1);
  }
  ~NoComposeTable() {
    if (saved) {
      setenv(VariableName, saved->c_str(), 1);
    } else {
      unsetenv(VariableName);
    }
  }

 private:
  static constexpr const char* VariableName = "XCOMPOSEFILE";
  std::optional<std::string> saved;
#endif
};

}  // namespace

std::unique_ptr<IBackend> CreateBackend(const BackendOptions& options) { return SdlBackend::Create(options); }

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
  if (!backend->Start()) return nullptr;
  return backend;
}

SdlBackend::SdlBackend(const BackendOptions& options_) : options(options_) {
  startTime = std::chrono::steady_clock::now();
  nextFrame = startTime;
}

SdlBackend::BakedAtlas SdlBackend::ReadBaked(const std::string& name, bool software) {
  BakedAtlas atlas;
  atlas.index = AssetPath(name + ".index");
  atlas.sprites = ReadAtlasIndex(atlas.index, &atlas.problem);
  if (atlas.sprites.empty()) return atlas;
  const std::string raw = AssetPath(name + ".rgba");
  if (software) {
    // The software renderer reads each sprite's texels from the file when it is first drawn:
    // the whole atlas and its halvings are never in memory. Its baked levels come first; the raw
    // atlas is read and halved as a sprite needs it when they are missing or damaged.
    std::string mipsProblem;
    const std::string mipsPath = AssetPath(name + ".mips");
    atlas.mips = SoftMipFile::Open(mipsPath, &mipsProblem);
    std::error_code ec;
    if (!atlas.mips && mipsProblem.empty() && !std::filesystem::exists(mipsPath, ec))
      mipsProblem = mipsPath + " is missing";
    if (atlas.mips) {
      atlas.width = atlas.mips->Width();
      atlas.height = atlas.mips->Height();
      return atlas;
    }
    atlas.file = RawImageFile::Open(raw, &atlas.problem);
    if (!mipsProblem.empty()) {
      // One line either way: the levels stood in for, or both files named where neither serves.
      if (atlas.problem.empty()) {
        Debug::LogError(mipsProblem + "; halving the whole-size atlas instead");
      } else {
        atlas.problem = mipsProblem + "; " + atlas.problem;
      }
    }
    if (!atlas.problem.empty()) return atlas;  // a damaged build: the painted pictures stand in
    if (atlas.file) {
      atlas.width = atlas.file->Width();
      atlas.height = atlas.file->Height();
      return atlas;
    }
  }
  Image image = software ? Image{} : LoadRawImage(raw, &atlas.problem);
  if (!atlas.problem.empty()) return atlas;
  if (image.pixels.empty()) image = LoadPng(AssetPath(name + ".png"));
  if (image.pixels.empty()) return atlas;
  atlas.width = image.width;
  atlas.height = image.height;
  // The file's buffer becomes the full-size level: nothing is held twice.
  if (software) {
    atlas.soft = SoftwareRenderer::Prepare(std::move(image));
  } else {
    atlas.accelerated = SdlRenderer::Prepare(std::move(image));
  }
  return atlas;
}

TextureId SdlBackend::Adopt(BakedAtlas& atlas) {
  if (atlas.width == 0) return 0;
  if (auto* software = dynamic_cast<SoftwareRenderer*>(renderer.get())) {
    if (atlas.mips) return software->Adopt(std::move(atlas.mips));
    if (atlas.file) return software->Adopt(std::move(atlas.file));
    // Prepared for the accelerated renderer, which then failed to start: convert the levels.
    if (atlas.soft.empty())
      for (Image& level : atlas.accelerated) atlas.soft.push_back(MakeSoftTexture(std::move(level)));
    return software->Adopt(std::move(atlas.soft));
  }
  auto* accelerated = dynamic_cast<SdlRenderer*>(renderer.get());
  return accelerated ? accelerated->Adopt(std::move(atlas.accelerated)) : 0;
}

bool SdlBackend::Start() {
  // Which renderer draws is known before anything starts, so the atlases can be read and
  // prepared for it while SDL and the window start: the two take about as long.
  // TESSERA_RENDERER=accelerated or =software overrides the choice (to try either path anywhere).
  const char* choice = std::getenv("TESSERA_RENDERER");
  const std::string forced = choice ? choice : "";
  if (forced == "software") options.software = true;
  if (!options.headless && !options.software && forced != "accelerated" && !HasGpu()) {
    Debug::Log("No GPU found; drawing in software");
    options.software = true;
  }
  const bool software = options.headless || options.software;
#ifdef __EMSCRIPTEN__
  // A page has no threads: the atlases are read when they are taken.
  constexpr auto LoadPolicy = std::launch::deferred;
#else
  constexpr auto LoadPolicy = std::launch::async;
#endif
  // The software renderer only opens the files and reads their indexes, which costs less than a
  // thread does: that is done when the atlases are taken.
  const auto policy = software ? std::launch::deferred : LoadPolicy;
  if (options.proceduralSprites) artLoad = std::async(policy, &SdlBackend::ReadBaked, "art", software);
  if (options.faceAtlas) facesLoad = std::async(policy, &SdlBackend::ReadBaked, "faces", software);
  if (options.headless) {
    // The dummy video driver needs no display; the hint is put back so that a window made
    // later in the same process still finds the real one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    videoStarted = SDL_InitSubSystem(Subsystems) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!videoStarted) {
      Debug::LogError(Debug::Format("Headless output could not start: {0}", {SDL_GetError()}));
      return false;
    }
    auto offscreen = std::make_unique<SoftwareRenderer>(options.width, options.height, FontFolder());
    if (!offscreen->Ok()) return false;
    renderer = std::move(offscreen);
  } else {
    // Fingers are read as fingers and the mouse as the mouse: no synthesised copies either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    {
      const NoComposeTable noCompose;
      videoStarted = SDL_InitSubSystem(Subsystems) == 0;
    }
    if (!videoStarted) {
      Debug::LogError(Debug::Format("No display to open a window on ({0}); run with --headless", {SDL_GetError()}));
      return false;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      Debug::LogError(Debug::Format("Window could not open: {0}", {SDL_GetError()}));
      return false;
    }
    if (!options.software) {
      const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      sdlRenderer = SDL_CreateRenderer(window, -1, flags);
      if (!sdlRenderer)
        Debug::LogWarning(Debug::Format("No accelerated renderer ({0}); drawing in software", {SDL_GetError()}));
    }
    if (sdlRenderer) {
#ifdef __EMSCRIPTEN__
      // A page draws straight to its canvas: the browser shows the last frame for as long as no
      // new one is drawn, so it needs no copy to show again, and the copy cost a whole-screen
      // blit and a framebuffer check that waits for the GPU on every frame (most of the main
      // thread's time at three pixels per point).
      constexpr bool KeepFrame = false;
#else
      constexpr bool KeepFrame = true;
#endif
      renderer = std::make_unique<SdlRenderer>(sdlRenderer, FontFolder(), KeepFrame);
    } else {
      // The window's own pixel buffer: SDL would otherwise put an OpenGL texture behind it.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      auto inWindow = std::make_unique<SoftwareRenderer>(options.width, options.height, FontFolder(), window);
      if (!inWindow->Ok()) return false;
      renderer = std::move(inWindow);
    }
  }
  audio = std::make_unique<SdlAudio>(options.headless || !options.audio);
  LoadArt();
  return true;
}

SdlBackend::~SdlBackend() {
  audio.reset();
  renderer.reset();  // its textures belong to sdlRenderer
  if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
  if (window) SDL_DestroyWindow(window);
  if (videoStarted) SDL_QuitSubSystem(Subsystems);
}

void SdlBackend::LoadArt() {
  // Baked at build time so start-up only takes pictures in; painting them is the fallback.
  if (options.proceduralSprites) {
    BakedAtlas art = artLoad.get();
    const int width = art.width;
    const int height = art.height;
    if (RegisterSprites(sprites, Adopt(art), width, height, std::move(art.sprites)) == 0) {
      if (art.problem.empty()) {
        Debug::LogWarning("Built-in art not baked (no " + art.index + "); painting it now");
      } else {
        Debug::LogError(art.problem + "; painting the built-in art instead");
      }
      RegisterBuiltinArt(*renderer, sprites);
    }
  }
  if (options.faceAtlas) {
    BakedAtlas faces = facesLoad.get();
    const int width = faces.width;
    const int height = faces.height;
    if (RegisterSprites(sprites, Adopt(faces), width, height, std::move(faces.sprites)) == 0) {
      if (faces.problem.empty()) {
        Debug::LogWarning("Face atlas missing (no " + faces.index + "); painting simple faces instead");
      } else {
        Debug::LogError(faces.problem + "; painting simple faces instead");
      }
      RegisterProceduralFaces(*renderer, sprites);
    }
  }
}

float SdlBackend::PixelsPerPoint() const {
  if (!window) return 1;
  int points = 0;
  int ignored = 0;
  SDL_GetWindowSize(window, &points, &ignored);
  return points > 0 ? renderer->ScreenSize().x / static_cast<float>(points) : 1;
}

Vector2 SdlBackend::WindowToOutput(float x, float y) const {
  const Vector2 output = renderer->ScreenSize();
  float sx = 1;
  float sy = 1;
  if (window) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) {
      sx = output.x / static_cast<float>(w);
      sy = output.y / static_cast<float>(h);
    }
  }
  return {x * sx, output.y - y * sy};
}

int SdlBackend::FingerSlot(SDL_FingerID id, bool allocate) {
  if (auto it = fingerSlots.find(id); it != fingerSlots.end()) return it->second;
  if (!allocate) return -1;
  // The smallest free id, so a lifted finger's number is handed to the next one down.
  int slot = 1;
  for (bool taken = true; taken; ++slot) {
    taken = std::any_of(fingerSlots.begin(), fingerSlots.end(), [slot](const auto& e) { return e.second == slot; });
    if (!taken) break;
  }
  fingerSlots.emplace(id, slot);
  return slot;
}

void SdlBackend::Report(const RawPointer& pointer) {
  if (callbacks.onPointer) callbacks.onPointer(pointer);
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quitRequested = true;
      if (callbacks.onQuit) callbacks.onQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (callbacks.onFocus) callbacks.onFocus(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (callbacks.onFocus) callbacks.onFocus(true);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          renderer->RefreshOutputSize();
          const Vector2 size = renderer->ScreenSize();
          if (callbacks.onResize) callbacks.onResize(static_cast<int>(size.x), static_cast<int>(size.y));
          if (callbacks.onExposed) callbacks.onExposed();
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          // The kept frame is shown again, so an unchanged scene still costs no drawing.
          renderer->PresentAgain();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (callbacks.onFocus) callbacks.onFocus(true);
          break;
#ifdef __EMSCRIPTEN__
        // A page whose tab goes out of sight is an app sent to the background (it may never come
        // back), and one shown again an app in front.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_SHOWN:
          if (callbacks.onFocus) callbacks.onFocus(e.window.event == SDL_WINDOWEVENT_SHOWN);
          break;
#endif
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A press cannot finish in a window that lost the pointer: the engine hears it end.
          if (mouseHeld) Report({0, {}, RawPointer::Kind::Cancel, true});
          mouseHeld = false;
          for (const auto& [id, slot] : fingerSlots) Report({slot, {}, RawPointer::Kind::Cancel, false});
          fingerSlots.clear();
          if (callbacks.onFocus) callbacks.onFocus(false);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (!down && !mouseHeld) break;
      mouseHeld = down;
      Report({0, WindowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
              down ? RawPointer::Kind::Down : RawPointer::Kind::Up, true});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = WindowToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (mouseHeld) {
        Report({0, p, RawPointer::Kind::Move, true});
      } else if (callbacks.onMouseMove) {
        callbacks.onMouseMove(p);
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (e.key.repeat == 0 && key >= SDLK_F1 && key <= SDLK_F12 && callbacks.onFunctionKey)
        callbacks.onFunctionKey(static_cast<int>(key - SDLK_F1) + 1);
      if (e.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK) && callbacks.onFunctionKey)
        callbacks.onFunctionKey(BackendCallbacks::BackKey);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      const int slot = FingerSlot(e.tfinger.fingerId, down);
      if (slot < 0) break;  // motion or lift of a finger pressed before we started listening
      const Vector2 output = renderer->ScreenSize();
      const Vector2 p{e.tfinger.x * output.x, (1 - e.tfinger.y) * output.y};
      const RawPointer::Kind kind = down                     ? RawPointer::Kind::Down
                                    : e.type == SDL_FINGERUP ? RawPointer::Kind::Up
                                                             : RawPointer::Kind::Move;
      if (kind == RawPointer::Kind::Up) fingerSlots.erase(e.tfinger.fingerId);
      Report({slot, p, kind, false});
      break;
    }
    default:
      break;
  }
}

bool SdlBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  while (!injected.empty()) {
    const RawPointer pointer = injected.front();
    injected.pop_front();
    Report(pointer);
  }
  return !quitRequested;
}

double SdlBackend::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
}

void SdlBackend::WaitForNextFrame(int targetFrameRate, double idleSeconds) {
  if (options.headless || targetFrameRate <= 0) return;
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  const auto now = Clock::now();
  // Nothing moves: sleep in the OS until an event (a touch, the window, Wake) or the engine's
  // next timed wake-up, instead of waking every frame. A pointer injected meanwhile is an event.
  if (idleSeconds * targetFrameRate > 1 && injected.empty()) {
    // Rounded up: a wait that ends before the wake-up's time gives a frame that finds nothing
    // due yet, and another one a frame later. A day at most, so the milliseconds fit an int.
    const int ms = static_cast<int>(std::ceil(std::min(idleSeconds, 86400.0) * 1000.0));
    if (SDL_WaitEventTimeout(nullptr, ms) == 0) SDL_ClearError();  // a timeout is no error
    nextFrame = Clock::now();
    return;
  }
  // A present that waited for the display's refresh may have used up this frame's time
  // already; sleeping on top of it would miss the next refresh now and then.
  if (renderer->TakePresented() && renderer->PresentWaitsForVsync() && now >= nextFrame + period * 9 / 10) {
    nextFrame = now;
    return;
  }
  // Frames keep a steady cadence; after a long stall (a dragged window, a slow frame) the
  // schedule restarts from now instead of rushing to catch up.
  if (now - nextFrame > period) nextFrame = now;
  nextFrame += period;
  std::this_thread::sleep_until(nextFrame);
}

namespace {

// Safe from any thread, and after SDL has stopped (the event queue then refuses it).
void PushWakeEvent() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;  // read and ignored by the pump; it only ends the wait
  SDL_PushEvent(&event);
}

}  // namespace

IBackend::WakeFunction SdlBackend::Waker() const { return options.headless ? nullptr : &PushWakeEvent; }

bool SdlBackend::SetOutputSize(int width, int height) {
  if (!options.headless || !renderer->SetFrameSize(width, height)) return false;
  if (callbacks.onResize) callbacks.onResize(width, height);
  return true;
}

bool SdlBackend::SavePng(const std::string& path) {
  const Image frame = renderer->ReadPixels();
  if (frame.pixels.empty()) {
    Debug::LogError(Debug::Format("Screenshot not taken: {0}", {path}));
    return false;
  }
  return ::SavePng(frame, path);
}

bool SdlBackend::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  if (options.headless) {
    Debug::Log(Debug::Format("Open URL: {0}", {url}));
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogWarning(Debug::Format("Could not open {0}: {1}", {url, SDL_GetError()}));
    return false;
  }
  return true;
}

std::string SdlBackend::RendererName() const {
  if (!sdlRenderer) return "software";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> out;
#ifndef __EMSCRIPTEN__
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string_view list(value);
    while (!list.empty()) {
      const size_t colon = list.find(':');
      if (colon != 0) out.emplace_back(list.substr(0, colon));
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
#endif
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
      out.push_back(l->country != nullptr ? std::string(l->language) + "-" + l->country : std::string(l->language));
    SDL_free(locales);
  }
  return out;
}
