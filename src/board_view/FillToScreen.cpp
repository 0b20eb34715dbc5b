// Background fit: the picture's world size at scale 1 against the view's 2 x size by 2 x size x
// aspect, centred on the camera; the z scale stays 1 so the picture keeps its depth.
#include "board_view/FillToScreen.h"

#include "core/Debug.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

void FillToScreen::Start() {
  if (sr.Get() == nullptr) sr = GetComponent<SpriteRenderer>();
  if (camera.Get() == nullptr) camera = Camera::main();
  ResizeSpriteToScreen();
}

void FillToScreen::LateUpdate() {
  const Camera* view = camera.Get();
  if (view == nullptr || sr.Get() == nullptr) return;
  const Vector3 at = view->transform->Position();
  if (view->orthographicSize == fittedSize && view->aspect() == fittedAspect && at.x == fittedX && at.y == fittedY)
    return;
  ResizeSpriteToScreen();
}

void FillToScreen::ResizeSpriteToScreen() {
  SpriteRenderer* picture = sr.Get();
  const Camera* view = camera.Get();
  // No renderer, or one with no picture (an engine without art): nothing to stretch.
  if (picture == nullptr || picture->sprite() == nullptr || view == nullptr) return;
  Transform* t = picture->transform;
  t->SetLocalScale({1, 1, 1});
  const Vector3 size = picture->bounds().size;
  fittedSize = view->orthographicSize;
  fittedAspect = view->aspect();
  if (size.x <= 0 || size.y <= 0) {
    Debug::LogWarning("FillToScreen: the picture has no size; it is left as it is");
    return;
  }
  const float height = 2 * view->orthographicSize;
  t->SetLocalScale({height * fittedAspect / size.x, height / size.y, 1});
  // The board camera moves to frame each level: the picture covers the view only when it is
  // centred on it (at the origin it left a band of bare clear colour along two edges).
  const Vector3 at = view->transform->Position();
  fittedX = at.x;
  fittedY = at.y;
  t->SetPosition({at.x, at.y, t->Position().z});
  Engine::visualDirty = true;
}
