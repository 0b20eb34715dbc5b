// Sprite renderer state; drawing itself is the engine's draw pass, which sorts all of them.
#include "platform/engine/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"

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
void SpriteRenderer::SetFlipY(bool value) {
  flipVertical = value;
  Engine::visualDirty = true;
}

Vector2 SpriteRenderer::size() const {
  if (customSize.x >= 0) return customSize;
  return spriteRef != nullptr ? spriteRef->WorldSize() : Vector2{};
}
void SpriteRenderer::SetSize(Vector2 value) {
  customSize = value;
  Engine::visualDirty = true;
}

void SpriteRenderer::OnEnable() {
  Engine& engine = Engine::Current();
  drawSerial = engine.NextDrawSerial();
  engine.sprites.push_back(this);
  Engine::visualDirty = true;
}

void SpriteRenderer::OnDisable() {
  auto& list = Engine::Current().sprites;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
  Engine::visualDirty = true;
}
