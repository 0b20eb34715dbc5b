// Aspect keeping for the camera. Every rescale starts from the recorded original, so a second
// Apply gives the same view as the first; a screen with no area (a minimised window) is skipped.
#include "board_view/CameraExtra.h"

#include <cmath>
#include <numbers>

#include "core/Debug.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {
constexpr float Degrees = 180 / std::numbers::pi_v<float>;
}  // namespace

float CameraExtra::VFov2HFov(float v, float a) { return 2 * std::atan(std::tan(v / Degrees / 2) * a) * Degrees; }

float CameraExtra::HFov2VFov(float h, float a) {
  if (a == 0) return h;
  return 2 * std::atan(std::tan(h / Degrees / 2) / a) * Degrees;
}

void CameraExtra::Awake() {
  if (camera.Get() == nullptr) camera = GetComponentInParent<Camera>();
  Camera* view = camera.Get();
  if (view == nullptr) {
    Debug::LogWarning("CameraExtra: no camera on " + gameObject->name + " or above it; nothing is kept");
    return;
  }
  originalFov = fieldOfView;
  originalOrthorgraphicSize = view->orthographicSize;
  Apply();
}

float CameraExtra::ReferenceRatio() const { return referenceAspect.y != 0 ? referenceAspect.x / referenceAspect.y : 0; }

float CameraExtra::ScreenAspect() const {
  const Camera* view = camera.Get();
  if (view == nullptr) return 0;
  if (view->pixelWidth() <= 0 || view->pixelHeight() <= 0) {
    Debug::LogWarning("CameraExtra: the screen has no area; the view is left as it is");
    return 0;
  }
  return view->aspect();
}

void CameraExtra::Apply() {
  if (preserveHorizontalFov) PreserveHorizontalFov();
  if (keepMinHorizontalFov) KeepMinHorizontalFov();
}

void CameraExtra::PreserveHorizontalFov() {
  Camera* view = camera.Get();
  const float a = ScreenAspect();
  const float k = ReferenceRatio();
  if (view == nullptr || a == 0 || k == 0) return;
  if (view->orthographic) {
    view->orthographicSize = originalOrthorgraphicSize * k / a;
    orthographicSizeScaler = originalOrthorgraphicSize != 0 ? view->orthographicSize / originalOrthorgraphicSize : 1;
  } else {
    fieldOfView = 2 * std::atan(std::tan(originalFov / Degrees / 2) * k / a) * Degrees;
  }
  Engine::visualDirty = true;
}

void CameraExtra::KeepMinHorizontalFov() {
  Camera* view = camera.Get();
  const float a = ScreenAspect();
  const float k = ReferenceRatio();
  if (view == nullptr || a == 0 || k == 0) return;
  const float s0 = originalOrthorgraphicSize;
  if (view->orthographic) {
    if (2 * s0 * k > 2 * s0 * a) {
      view->orthographicSize = s0 * k / a;
      orthographicSizeScaler = s0 != 0 ? view->orthographicSize / s0 : 1;
      Engine::visualDirty = true;
    }
  } else if (a < k) {
    fieldOfView = HFov2VFov(VFov2HFov(originalFov, k), a);
  }
}

void CameraExtra::RestoreOriginal() {
  Camera* view = camera.Get();
  if (view == nullptr) return;
  if (view->orthographic) {
    view->orthographicSize = originalOrthorgraphicSize;
  } else {
    fieldOfView = originalFov;
  }
  orthographicSizeScaler = 1;
  Engine::visualDirty = true;
}

float CameraExtra::FrustumHeight(float z) const {
  const Camera* view = camera.Get();
  if (view == nullptr) return 0;
  return (z - view->transform->Position().z) * 2 * std::tan(fieldOfView / Degrees / 2);
}

float CameraExtra::FrustumWidth(float z) const {
  const Camera* view = camera.Get();
  return view != nullptr ? FrustumHeight(z) * view->aspect() : 0;
}

std::array<Vector3, 4> CameraExtra::CalculateFrustumCorners(float z) const {
  std::array<Vector3, 4> corners{};
  CalculateFrustumCorners(z, corners);
  return corners;
}

bool CameraExtra::CalculateFrustumCorners(float z, std::span<Vector3> corners) const {
  if (corners.size() < 4) {
    Debug::LogWarning("CameraExtra: room for " + std::to_string(corners.size()) +
                      " corners, four needed; none written");
    return false;
  }
  const Camera* view = camera.Get();
  if (view == nullptr) return false;
  const float w = static_cast<float>(view->pixelWidth());
  const float h = static_cast<float>(view->pixelHeight());
  const float depth = z - view->transform->Position().z;
  const Vector2 screen[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
  for (size_t i = 0; i < 4; ++i) corners[i] = view->ScreenToWorldPoint({screen[i].x, screen[i].y, depth});
  return true;
}
