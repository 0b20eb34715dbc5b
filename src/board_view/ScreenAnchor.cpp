// Screen anchoring against the main camera's view.
#include "board_view/ScreenAnchor.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

float ScreenAnchor::ScaleFor(float orthographicSize, float aspect, float referenceSize_, float referenceWidth_) {
  const float byHeight = orthographicSize / referenceSize_;
  const float byWidth = 2 * orthographicSize * aspect / referenceWidth_;
  return std::max(0.0f, std::min(byHeight, byWidth));
}

float ScreenAnchor::ViewportY(float scale, float unitPixels) const {
  const RectTransform* below = clearOf.Get();
  const Camera* camera = Camera::main();
  if (below == nullptr || camera == nullptr || !below->gameObject->activeInHierarchy()) return viewport.y;
  const float screenHeight = static_cast<float>(camera->pixelHeight());
  if (screenHeight <= 0) return viewport.y;
  // An overlay canvas's world corners are screen pixels.
  const auto corners = below->GetWorldCorners();
  const float rowTop = std::max(corners[1].y, corners[2].y);
  const float needed = rowTop + (halfHeight + clearance - offset.y) * scale * unitPixels;
  return std::max(viewport.y, needed / screenHeight);
}

float ScreenAnchor::ScreenTop() const {
  const Camera* camera = Camera::main();
  if (camera == nullptr || camera->orthographicSize <= 0) return 0;
  const float scale = ScaleFor(camera->orthographicSize, camera->aspect(), referenceSize, referenceWidth);
  const float screenHeight = static_cast<float>(camera->pixelHeight());
  const float unitPixels = screenHeight / (2 * camera->orthographicSize);
  return ViewportY(scale, unitPixels) * screenHeight + (offset.y + halfHeight) * scale * unitPixels;
}

float ScreenAnchor::PixelsPerUnit() const {
  const Camera* camera = Camera::main();
  if (camera == nullptr || camera->orthographicSize <= 0) return 0;
  const float scale = ScaleFor(camera->orthographicSize, camera->aspect(), referenceSize, referenceWidth);
  return scale * static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize);
}

void ScreenAnchor::Apply() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  const float scale = ScaleFor(camera->orthographicSize, camera->aspect(), referenceSize, referenceWidth);
  const float unitPixels =
      camera->orthographicSize > 0 ? static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize) : 0;
  const Vector3 point = camera->ViewportToWorldPoint({viewport.x, ViewportY(scale, unitPixels), 0});
  const Vector3 position{point.x + offset.x * scale, point.y + offset.y * scale, transform->Position().z};
  // Only real changes move it, so a still frame stays still for the renderer.
  if (!Vector3::Approximately(transform->Position(), position)) transform->SetPosition(position);
  if (!Vector3::Approximately(transform->LocalScale(), {scale, scale, scale}))
    transform->SetLocalScale({scale, scale, scale});
}
