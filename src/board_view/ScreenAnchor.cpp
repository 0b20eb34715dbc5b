// Screen anchoring against the main camera's view.
#include "board_view/ScreenAnchor.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

float ScreenAnchor::ScaleFor(float orthographicSize, float aspect, float referenceSize_, float referenceWidth_) {
  const float byHeight = orthographicSize / referenceSize_;
  const float byWidth = 2 * orthographicSize * aspect / referenceWidth_;
  return std::max(0.0f, std::min(byHeight, byWidth));
}

void ScreenAnchor::Apply() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  const float scale = ScaleFor(camera->orthographicSize, camera->aspect(), referenceSize, referenceWidth);
  const Vector3 point = camera->ViewportToWorldPoint({viewport.x, viewport.y, 0});
  const Vector3 position{point.x + offset.x * scale, point.y + offset.y * scale, transform->Position().z};
  // Only real changes move it, so a still frame stays still for the renderer.
  if (!Vector3::Approximately(transform->Position(), position)) transform->SetPosition(position);
  if (!Vector3::Approximately(transform->LocalScale(), {scale, scale, scale}))
    transform->SetLocalScale({scale, scale, scale});
}
