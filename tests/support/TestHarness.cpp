// The headless test driver and the recording renderer.
#include "support/TestHarness.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"

void RecordingRenderer::BeginFrame(Color clear) {
  // Clearing here and not in EndFrame leaves the finished frame's draws readable until the next
  // frame begins.
  calls.clear();
  clearColor = clear;
}

void RecordingRenderer::DrawSprite(const SpriteDraw& draw) {
  // A draw without a sprite is still recorded, under an empty name, so the count and order of
  // calls stay true.
  calls.push_back(
      {Call::Kind::Sprite, draw.sprite != nullptr ? draw.sprite->name : std::string(), draw.quad, draw.tint});
}

void RecordingRenderer::DrawRect(const Quad& quad, Color color) {
  calls.push_back({Call::Kind::Rect, {}, quad, color});
}

void RecordingRenderer::DrawText(const TextDraw& text) {
  calls.push_back({Call::Kind::Text, std::string(text.text), Quad::FromRect(text.rect), text.color});
}

// Four bytes at size 20 measure 40 by 20. Style and wrap width are ignored, so the answer is one
// line however long the text, and a character of several UTF-8 bytes counts once per byte.
Vector2 RecordingRenderer::MeasureText(std::string_view text, float fontSize, FontStyle, float) {
  // A fixed-pitch stand-in: each byte is half the font size wide, one line is the font size high.
  return {static_cast<float>(text.size()) * fontSize * 0.5f, fontSize};
}

// Ids count up from 1 and are not reused, since DestroyTexture does nothing; the image itself is
// dropped.
TextureId RecordingRenderer::CreateTexture(const Image&) { return nextTexture++; }

TestHarness::TestHarness(Options options) : frameSeconds(options.frameSeconds) {
  // The capture starts before the engine is built, so it is already in place for whatever the
  // engine logs while starting.
  capture = std::make_unique<ScopedLogCapture>();
  Engine::Settings settings;
  settings.screenWidth = options.width;
  settings.screenHeight = options.height;
  engineOwned = std::make_unique<Engine>(settings);
  if (options.recordDraws) {
    recording = std::make_unique<RecordingRenderer>(
        Vector2{static_cast<float>(options.width), static_cast<float>(options.height)});
    // The engine is handed a bare pointer; the harness keeps ownership, so the recorder must
    // outlive the engine.
    engineOwned->SetRenderer(recording.get());
  }
}

// recordDraws is not read here, so recorder() stays null. A null back-end is accepted, and pointer
// events then go straight to Input.
TestHarness::TestHarness(std::unique_ptr<IBackend> backend, Options options) : frameSeconds(options.frameSeconds) {
  capture = std::make_unique<ScopedLogCapture>();
  backendOwned = std::move(backend);
  Engine::Settings settings;
  settings.screenWidth = options.width;
  settings.screenHeight = options.height;
  engineOwned = std::make_unique<Engine>(settings);
  if (backendOwned) engineOwned->SetBackend(backendOwned.get());
}

TestHarness::~TestHarness() {
  // The engine goes first also because it was given bare pointers to the back-end and the
  // recorder; the recorder is freed after this body, with the remaining members.
  engineOwned.reset();  // components may still log while they are destroyed
  backendOwned.reset();
  capture.reset();
}

void TestHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) engineOwned->Step(frameSeconds);
}

void TestHarness::StepSeconds(double seconds) {
  // At 1/60 s a frame, 0.1 s gives 6 frames and 0.02 s (1.2 frames) gives 1; less than half a
  // frame runs none.
  const int frames = static_cast<int>(std::lround(seconds / frameSeconds));
  Step(frames);
}

void TestHarness::StepOnce(double seconds) { engineOwned->Step(seconds); }

void TestHarness::Send(RawPointer::Kind kind, Vector2 screen, int fingerId) {
  RawPointer p;
  p.kind = kind;
  p.fingerId = fingerId;
  p.screenPos = screen;
  // Finger 0 stands for the mouse; the default finger 1 is a touch.
  p.isMouse = fingerId == 0;
  if (backendOwned) {
    backendOwned->InjectPointer(p);
  } else {
    Input::Feed(p);
  }
}

void TestHarness::Press(Vector2 screen, int fingerId) { Send(RawPointer::Kind::Down, screen, fingerId); }
void TestHarness::Move(Vector2 screen, int fingerId) { Send(RawPointer::Kind::Move, screen, fingerId); }
void TestHarness::Release(Vector2 screen, int fingerId) { Send(RawPointer::Kind::Up, screen, fingerId); }

void TestHarness::Tap(Vector2 screen, int fingerId) {
  Press(screen, fingerId);
  // Without a frame here, the press and the release would both arrive in the same frame's input
  // phase.
  Step();
  Release(screen, fingerId);
  Step();
}

Vector2 TestHarness::WorldToScreen(Vector3 world) const {
  Camera* camera = Camera::main();
  if (camera == nullptr) {
    Debug::LogError("TestHarness: no main camera to place a world point");
    return {};
  }
  const Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void TestHarness::TapWorld(Vector3 world, int fingerId) { Tap(WorldToScreen(world), fingerId); }

GameObject* TestHarness::FindNamed(const GameObject* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  // The root is tested before its children, and each child's subtree before the next sibling, so
  // of several equal names the first in that order wins.
  if (root->name == name) return const_cast<GameObject*>(root);
  for (Transform* child : root->transform->Children())
    if (GameObject* hit = FindNamed(child->gameObject, name)) return hit;
  return nullptr;
}

Vector2 TestHarness::ScreenCentre(const GameObject* go) {
  RectTransform* rt = go != nullptr ? go->transform->AsRect() : nullptr;
  const UI::Canvas* canvas = go != nullptr ? go->GetComponentInParent<UI::Canvas>() : nullptr;
  if (rt == nullptr || canvas == nullptr) return {};
  const Rect r = rt->rect();
  // The rectangle is in local units: x -50 and width 100 put the centre at 0, which then goes
  // through world space to the screen.
  const Vector3 centre = rt->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
  return canvas->WorldToScreen(centre);
}

Rect TestHarness::ScreenRect(const GameObject* go) {
  RectTransform* rt = go != nullptr ? go->transform->AsRect() : nullptr;
  const UI::Canvas* canvas = go != nullptr ? go->GetComponentInParent<UI::Canvas>() : nullptr;
  if (rt == nullptr || canvas == nullptr) return {};
  // The bounds start inside out, so the first corner replaces both of them.
  Vector2 lo{1e9f, 1e9f};
  Vector2 hi{-1e9f, -1e9f};
  // Taking the extremes of all corners gives an upright box even for a rotated object. Corners
  // spanning x 100 to 300 and y 50 to 90 return {100, 50, 200, 40}.
  for (const Vector3& corner : rt->GetWorldCorners()) {
    const Vector2 at = canvas->WorldToScreen(corner);
    lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
    hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool TestHarness::TapButton(const GameObject* root, std::string_view name, int fingerId) {
  const GameObject* button = FindNamed(root, name);
  if (button == nullptr) return false;
  Tap(ScreenCentre(button), fingerId);
  // True says the object was found and the tap sent, not that anything reacted to it.
  return true;
}
