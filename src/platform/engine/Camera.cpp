// Orthographic camera conversions. The view is centred on the camera's position; rotation is
// not used by the 2D game and is ignored.
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"

Camera* Camera::main() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : engine->Presenter().Cameras().Items()) {
    if (c->gameObject->CompareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

void Camera::OnEnable() {
  Engine::Current().Presenter().Cameras().Register(this);
  Engine::visualDirty = true;
}

void Camera::OnDisable() {
  Engine::Current().Presenter().Cameras().Unregister(this);
  Engine::visualDirty = true;
}

int Camera::pixelWidth() const { return Engine::Current().ScreenWidth(); }
int Camera::pixelHeight() const { return Engine::Current().ScreenHeight(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector3 at = transform->Position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  return {at.x + (v.x * 2 - 1) * halfW, at.y + (v.y * 2 - 1) * halfH, at.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Vector3 at = transform->Position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  const float vx = halfW != 0 ? ((w.x - at.x) / halfW + 1) * 0.5f : 0.5f;
  const float vy = halfH != 0 ? ((w.y - at.y) / halfH + 1) * 0.5f : 0.5f;
  return {vx, vy, w.z - at.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(std::max(1, pixelWidth())), s.y / static_cast<float>(std::max(1, pixelHeight())),
          s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
