// Sprite renderer state; drawing itself is the engine's draw pass, which sorts all of them.
#include "platform/engine/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void SpriteRenderer::SetSprite(const Sprite* value) {
  spriteRef = value;
  Engine::visualDirty = true;
}
void SpriteRenderer::SetColor(Color value) {
  tint = value;
  Engine::visualDirty = true;
}
void SpriteRenderer::SetSortingOrder(int value) {
  order = value;
  Engine::visualDirty = true;
}
void SpriteRenderer::SetFlipX(bool value) {
  flipHorizontal = value;
  Engine::visualDirty = true;
}

Vector2 SpriteRenderer::size() const { return spriteRef != nullptr ? spriteRef->WorldSize() : Vector2{}; }

SpriteRenderer::Bounds SpriteRenderer::bounds() const {
  const Vector2 s = size();
  const Vector2 pivot = spriteRef != nullptr ? spriteRef->pivot : Vector2{0.5f, 0.5f};
  const float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
  const Vector3 corners[4] = {transform->TransformPoint({x0, y0, 0}), transform->TransformPoint({x0 + s.x, y0, 0}),
                              transform->TransformPoint({x0 + s.x, y0 + s.y, 0}),
                              transform->TransformPoint({x0, y0 + s.y, 0})};
  Vector3 lo = corners[0], hi = corners[0];
  for (const Vector3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

void SpriteRenderer::OnEnable() {
  Engine& engine = Engine::Current();
  drawSerial = engine.Presenter().NextDrawSerial();
  engine.Presenter().Sprites().Register(this);
  Engine::visualDirty = true;
}

void SpriteRenderer::OnDisable() {
  Engine::Current().Presenter().Sprites().Unregister(this);
  Engine::visualDirty = true;
}
