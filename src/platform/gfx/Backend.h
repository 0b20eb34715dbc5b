// The platform back-end the engine runs on: a window or headless output with its renderer,
// audio, sprite registry, event pump, frame pacing, PNG capture and opening an address.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vector.h"
#include "platform/gfx/Audio.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

// One pointer change as the pump reads it from the OS. The engine turns these into its
// touches; the pump stays free of engine types so either side can change alone.
struct RawPointer {
  enum class Kind { Down, Move, Up, Cancel };
  int fingerId = 0;   // 0 for the mouse; fingers get small ids from 1 up, reused once lifted
  Vector2 screenPos;  // pixels of the renderer's output, origin bottom-left, y up
  Kind kind = Kind::Down;
  bool isMouse = false;  // left mouse button (and motion while it is held)
};

struct BackendOptions {
  bool headless = false;          // software renderer on an offscreen surface, no display needed
  int width = 540;                // window size in screen points, or headless pixels; default portrait
  int height = 960;               // see width
  std::string title = "Tessera";  // window title
  bool vsync = true;              // window only
  bool software = false;          // window only: skip the accelerated renderer
  bool audio = true;              // open an audio device (headless always uses the dummy driver)
  bool proceduralSprites = true;  // paint and register the built-in UI and tile art at start-up
  bool faceAtlas = true;          // load the baked face atlas from the asset folder
};

struct BackendCallbacks {
  std::function<void()> onQuit;                         // window closed / quit requested
  std::function<void(int width, int height)> onResize;  // new output size in pixels
  std::function<void(bool focused)> onFocus;            // focus gained (true) or lost (false)
  std::function<void(const RawPointer&)> onPointer;     // finger and mouse-button changes
  std::function<void(Vector2 screenPos)> onMouseMove;   // mouse motion with no button held
  std::function<void()> onExposed;                      // the output changed: draw the next frame anew
  std::function<void(int number)> onFunctionKey;        // function key F<number> pressed (developer tools),
                                                        // or BackKey
  static constexpr int BackKey = 0;  // the number Escape (a phone's Back) comes as through onFunctionKey
};

class IBackend {
 public:
  virtual ~IBackend() = default;

  virtual bool IsHeadless() const = 0;
  virtual IRenderer& Renderer() = 0;
  virtual IAudio& Audio() = 0;
  virtual SpriteAtlas& Sprites() = 0;

  virtual void SetCallbacks(BackendCallbacks callbacks) = 0;
  // Reads every pending OS event and reports it through the callbacks. Answers false once a
  // quit was requested.
  virtual bool PumpEvents() = 0;

  // Queues a pointer change as if the OS had sent it; the next PumpEvents reports it in order
  // with the real events. Tests drive taps through the whole pipeline with it.
  virtual void InjectPointer(const RawPointer& pointer) = 0;

  // Output pixels per window point: 1 headless and on ordinary screens, 2 on a high-DPI one.
  virtual float PixelsPerPoint() const = 0;

  // Seconds since the back-end started, from the monotonic high-resolution clock.
  virtual double Now() const = 0;
  // Sleeps until 1 / targetFrameRate seconds after the previous call returned (a frame rate of
  // 0 or less: no wait). With idleSeconds > 0 (nothing moves) it instead sleeps until an OS
  // event arrives, Wake is called, or idleSeconds have passed. Headless never sleeps: tests and
  // autoplay run as fast as they can.
  virtual void WaitForNextFrame(int targetFrameRate, double idleSeconds = 0) = 0;
  // A function that ends a sleep of WaitForNextFrame now (work was queued for the main thread).
  // Any thread may call it at any time, also after the back-end is gone; null when the back-end
  // never sleeps.
  using WakeFunction = void (*)();
  virtual WakeFunction Waker() const { return nullptr; }

  // Headless only: draws from the next frame on at width x height pixels and reports the new
  // size through onResize. A window answers false and keeps its size.
  virtual bool SetOutputSize(int width, int height) {
    (void)width;
    (void)height;
    return false;
  }

  // Writes the last finished frame as a PNG. Answers false (one error line) on failure.
  virtual bool SavePng(const std::string& path) = 0;

  // Opens an address in the browser; false (one warning) when the system could not. Headless
  // logs it, records it in OpenedUrls and answers true.
  virtual bool OpenURL(const std::string& url) = 0;
  virtual const std::vector<std::string>& OpenedUrls() const = 0;
};

// Makes the back-end the options ask for; null (one error line) when it cannot start, e.g. a
// window without a display.
std::unique_ptr<IBackend> CreateBackend(const BackendOptions& options);

// The languages the device's user prefers, best first, as the system names them ("de_DE.UTF-8",
// "pt-BR"): on a desktop the locale variables (LANGUAGE, a list; LC_ALL; LC_MESSAGES; LANG), then
// SDL's preferred locales (in the page, the browser's preferred languages).
std::vector<std::string> PreferredLocales();
