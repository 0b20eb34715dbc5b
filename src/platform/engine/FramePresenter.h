// The frame presenter: the draw phase (sprite renderers by sorting order, then the UI overlay and
// immediate-mode drawers), screenshots of a drawn frame, and the drawing side of idling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

class Camera;
class Component;
class Engine;
class IRenderer;
class SpriteRenderer;

class FramePresenter final {
 public:
  explicit FramePresenter(Engine& engine_) : engine(engine_) {}
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Drawing goes through this renderer; without one the draw phase does nothing.
  void SetRenderer(IRenderer* value);
  IRenderer* GetRenderer() const { return renderer; }

  // The draw phase: draws when something visible changed since the last draw (or a capture is
  // due), then writes the requested captures; forgets a wake-up whose time has come.
  void Present();
  int DrawCount() const { return drawCount; }  // frames actually drawn so far
  // Saves the next drawn frame as a PNG right after it is drawn.
  void RequestCapture(std::string path) { captures.push_back(std::move(path)); }
  // The draw order among equal sorting orders: each enabled sprite renderer takes the next.
  int NextDrawSerial() { return ++drawSerial; }

  // Asks for a frame at (or soon after) this real time (Time::unscaledTime).
  void WakeAt(double unscaledTime);
  // Asks for the frame after this one (see Engine::RequestFrame).
  void RequestFrame();
  // A frame was asked for and has not begun yet.
  bool FrameRequested() const;
  // Real seconds until the earliest wake-up asked for, at most limit.
  double SecondsToNextWake(double limit) const;

  Registry<Camera>& Cameras() { return cameras; }
  Registry<SpriteRenderer>& Sprites() { return sprites; }
  Registry<Component>& Drawers() { return drawers; }
  bool DrawersOn() const { return !drawers.Empty(); }  // an immediate-mode drawer is enabled

 private:
  void Draw();
  void DrawSprites(const Camera& camera);

  Engine& engine;  // for the screen size and the back-end that saves captures
  IRenderer* renderer = nullptr;
  int drawCount = 0;
  int64_t frameWanted = 0;                 // Time::frameCount of a frame asked for; 0 for none
  double wakeAt = -1;                      // earliest requested wake-up, real time; negative for none
  int drawSerial = 0;                      // last serial handed to a sprite renderer
  std::vector<std::string> captures;       // PNG paths to write after this frame's draw
  std::vector<SpriteRenderer*> drawOrder;  // scratch list of the draw pass, kept to avoid reallocation
  Registry<Camera> cameras;                // enabled cameras, in enable order
  Registry<SpriteRenderer> sprites;        // enabled sprite renderers
  Registry<Component> drawers;             // enabled components with wantsGUI, in enable order
};
