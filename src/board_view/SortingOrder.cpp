// Draw rank at start; an object without a renderer is an authoring slip: one line.
#include "board_view/SortingOrder.h"

#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

void SortingOrder::Start() {
  SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
  if (renderer == nullptr) {
    Debug::LogWarning("SortingOrder: no renderer on " + gameObject->name + "; no rank given");
    return;
  }
  renderer->SetSortingOrder(order);
}
