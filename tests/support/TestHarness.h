// A headless driver for tests and tools: an Engine stepped with a fixed frame time, optionally on
// a back-end or a recording renderer, with touches injected at screen or world points and the log
// captured. Game tests build their scenes on it exactly as the app does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "platform/Vector.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/Renderer.h"

// An IRenderer that draws nothing and remembers what it was asked to draw, in order.
class RecordingRenderer final : public IRenderer {
 public:
  struct Call {
    enum class Kind { Sprite, Rect, Text } kind = Kind::Sprite;
    std::string name;  // sprite name, or the text of a label
    Quad quad;         // where it landed (text: its rectangle)
    Color color;       // tint or fill colour
  };

  explicit RecordingRenderer(Vector2 size = {540, 960}) : screen(size) {}

  void BeginFrame(Color clear) override;
  void EndFrame() override { ++frames; }
  Vector2 ScreenSize() const override { return screen; }
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawRect(const Quad& quad, Color color) override;
  void DrawText(const TextDraw& text) override;
  Vector2 MeasureText(std::string_view text, float fontSize, FontStyle style, float wrapWidth) override;
  TextureId CreateTexture(const Image& image) override;
  void DestroyTexture(TextureId) override {}
  Image ReadPixels() override { return {}; }

  std::vector<Call> calls;  // the draws of the last frame, in order
  int frames = 0;           // frames finished
  Color clearColor;         // colour of the last BeginFrame
  Vector2 screen;           // reported output size, pixels

 private:
  TextureId nextTexture = 1;
};

class TestHarness {
 public:
  struct Options {
    int width = 540;                   // screen pixels
    int height = 960;                  // screen pixels
    double frameSeconds = 1.0 / 60.0;  // fixed real time of one frame
    bool recordDraws = false;          // attach a RecordingRenderer
  };

  TestHarness() : TestHarness(Options{}) {}
  explicit TestHarness(Options options);
  // Runs on a real back-end (usually headless SDL): its renderer draws and its pump feeds input.
  TestHarness(std::unique_ptr<IBackend> backend, Options options);
  ~TestHarness();
  TestHarness(const TestHarness&) = delete;
  TestHarness& operator=(const TestHarness&) = delete;

  Engine& engine() { return *engineOwned; }
  RecordingRenderer* recorder() { return recording.get(); }
  IBackend* backend() { return backendOwned.get(); }
  ScopedLogCapture& log() { return *capture; }

  // One frame of the fixed frame time (or `seconds` of real time).
  void Step(int frames = 1);
  void StepSeconds(double seconds);  // as many fixed frames as fit, rounded to the nearest
  void StepOnce(double seconds);

  // Pointer events, delivered in the next frame's input phase (through the back-end's pump when
  // there is one). Screen points are pixels, origin bottom-left; world points go through the main camera.
  void Press(Vector2 screen, int fingerId = 1);
  void Move(Vector2 screen, int fingerId = 1);
  void Release(Vector2 screen, int fingerId = 1);
  // Press, one frame, release, one frame: a whole tap seen by the game.
  void Tap(Vector2 screen, int fingerId = 1);
  void TapWorld(Vector3 world, int fingerId = 1);
  Vector2 WorldToScreen(Vector3 world) const;

  // Taps the UI object named name under root (a screen, an overlay) where its canvas draws it,
  // so a test says which button it presses instead of where one used to be. False, and nothing
  // tapped, when root holds no such object.
  bool TapButton(const GameObject* root, std::string_view name, int fingerId = 1);
  // The object named name under root, root included, depth first; null when none.
  static GameObject* FindNamed(const GameObject* root, std::string_view name);
  // The screen point at the centre of a UI object's rectangle; (0, 0) without a canvas above it.
  static Vector2 ScreenCentre(const GameObject* go);
  // The screen rectangle (pixels, origin bottom-left) a UI object's rectangle covers; empty
  // without a canvas above it. A picture test reads the frame there.
  static Rect ScreenRect(const GameObject* go);

  double frameSeconds;  // fixed frame time used by Step

 private:
  void Send(RawPointer::Kind kind, Vector2 screen, int fingerId);

  std::unique_ptr<ScopedLogCapture> capture;
  std::unique_ptr<IBackend> backendOwned;
  std::unique_ptr<RecordingRenderer> recording;
  std::unique_ptr<Engine> engineOwned;
};
