// The draw phase and the drawing side of idling: a frame is drawn only when something visible
// changed, so a still screen costs nothing but the frame step.
#include "platform/engine/FramePresenter.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHooks.h"
#include "platform/engine/GUI.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/Renderer.h"

void FramePresenter::Present() {
  Draw();
  if (wakeAt >= 0 && wakeAt <= Time::unscaledTime + TimeEpsilon) wakeAt = -1;
}

void FramePresenter::RequestFrame() { frameWanted = Time::frameCount + 1; }

// A request from the frame now running (or one between frames) is met once the next one begins.
bool FramePresenter::FrameRequested() const { return frameWanted > Time::frameCount; }

void FramePresenter::WakeAt(double unscaledTime) {
  // A request whose time has come is this frame's; one made now for later replaces it, or the
  // draw phase would forget both.
  const bool due = wakeAt >= 0 && wakeAt <= Time::unscaledTime + TimeEpsilon;
  if (wakeAt < 0 || due || unscaledTime < wakeAt) wakeAt = unscaledTime;
}

double FramePresenter::SecondsToNextWake(double limit) const {
  return wakeAt >= 0 ? std::min(limit, wakeAt - Time::unscaledTime) : limit;
}

void FramePresenter::Draw() {
  if (!captures.empty()) {
    Engine::visualDirty = true;  // a screenshot shows this frame even when nothing moved
    std::vector<std::string> paths;
    paths.swap(captures);
    Draw();
    for (const std::string& path : paths) {
      if (IBackend* backend = engine.GetBackend(); backend == nullptr) {
        Debug::LogError(Debug::Format("ScreenCapture: no back-end to capture {0}", {path}));
      } else {
        backend->SavePng(path);
      }
    }
    return;
  }
  if (!drawers.Empty()) Engine::visualDirty = true;  // immediate-mode overlays change every frame
  if (renderer == nullptr || !Engine::visualDirty) return;
  const Camera* camera = Camera::main();
  renderer->BeginFrame(camera != nullptr ? camera->backgroundColor : Color::black);
  if (camera != nullptr) DrawSprites(*camera);
  if (EngineHooks::overlayDraw) EngineHooks::overlayDraw(*renderer);
  if (!drawers.Empty()) {
    GUI::target = renderer;
    const std::vector<Component*> due = drawers.Items();  // OnGUI may disable itself
    for (Component* c : due) {
      if (drawers.Contains(c)) c->OnGUI();
    }
    GUI::target = nullptr;
  }
  renderer->EndFrame();
  Engine::visualDirty = false;
  ++drawCount;
}

void FramePresenter::DrawSprites(const Camera& camera) {
  drawOrder.assign(sprites.Items().begin(), sprites.Items().end());
  // Sorting order first; equal orders draw far to near (larger z first), then in enable order.
  std::sort(drawOrder.begin(), drawOrder.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    const float za = a->transform->LocalToWorld().m[2][3];
    const float zb = b->transform->LocalToWorld().m[2][3];
    if (za != zb) return za > zb;
    return a->drawSerial < b->drawSerial;
  });
  const Vector3 eye = camera.transform->Position();
  const float k = static_cast<float>(engine.ScreenHeight()) / (2 * std::max(1e-6f, camera.orthographicSize));
  const float cx = static_cast<float>(engine.ScreenWidth()) * 0.5f - eye.x * k;
  const float cy = static_cast<float>(engine.ScreenHeight()) * 0.5f - eye.y * k;
  for (const SpriteRenderer* r : drawOrder) {
    const Sprite* sprite = r->sprite();
    if (sprite == nullptr || !sprite->IsValid() || r->color().a <= 0) continue;
    const Vector2 size = r->size();
    float x0 = -sprite->pivot.x * size.x;
    float y0 = -sprite->pivot.y * size.y;
    float x1 = x0 + size.x;
    float y1 = y0 + size.y;
    // A flip mirrors the picture about its pivot: the texture's left edge lands on the right.
    if (r->flipX()) {
      x0 = -x0;
      x1 = -x1;
    }
    const Affine& m = r->transform->LocalToWorld();
    auto toScreen = [&](float x, float y) {
      const float wx = m.m[0][0] * x + m.m[0][1] * y + m.m[0][3];
      const float wy = m.m[1][0] * x + m.m[1][1] * y + m.m[1][3];
      return Vector2{wx * k + cx, wy * k + cy};
    };
    SpriteDraw draw;
    draw.sprite = sprite;
    draw.quad.corners = {toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, y1), toScreen(x0, y1)};
    draw.tint = r->color();
    renderer->DrawSprite(draw);
  }
}

void FramePresenter::SetRenderer(IRenderer* value) {
  renderer = value;
  Engine::visualDirty = true;
}
