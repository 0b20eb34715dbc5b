// Background fit: the picture's world size at scale 1 against the view's 2 x size by 2 x size x
// aspect; the z scale stays 1 so the picture keeps its depth.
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
  if (view->orthographicSize == fittedSize && view->aspect() == fittedAspect) return;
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
  Engine::visualDirty = true;
}
