// The pop's timeline; a main camera without a CameraController gets no shake (one line).
#include "board_view/DestroyObject.h"

#include "board_view/CameraController.h"
#include "core/Debug.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

void DestroyObject::Start() { StartCoroutine(Timeline()); }

Routine DestroyObject::Timeline() {
  transform->DOScale(PopScale, PopSeconds).SetEase(Ease::OutBack);
  co_await WaitForSeconds{ShakeAt};
  Camera* camera = Camera::main();
  CameraController* shaker = camera != nullptr ? camera->GetComponent<CameraController>() : nullptr;
  if (shaker != nullptr) {
    shaker->Shaking(ShakeOffset);
  } else {
    Debug::LogWarning("DestroyObject: the main camera has no CameraController; no shake");
  }
  co_await WaitForSeconds{ShrinkAt - ShakeAt};
  transform->DOScale(0.0f, ShrinkSeconds).SetEase(Ease::InBack);
  co_await WaitForSeconds{GoneAt - ShrinkAt};
  Object::Destroy(gameObject);
}
