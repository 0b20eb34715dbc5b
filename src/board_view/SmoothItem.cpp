// Tray item: face from the skin, slot ranks, the constant-speed move and the shrink on removal.
#include "board_view/SmoothItem.h"

#include "board_view/SkinResource.h"
#include "board_view/SmoothViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void SmoothItem::UpdateUI(SmoothViews* view_, SquareRef data_, int order) {
  data = std::move(data_);
  view = view_;
  if (SpriteRenderer* face = image.Get()) {
    const SkinResource* skin = SkinResource::Instance();
    face->SetSprite(skin != nullptr && data ? skin->GetSprite(data->value) : nullptr);
  }
  SetOrder(order);
}

void SmoothItem::SetOrder(int order) {
  if (SpriteRenderer* face = image.Get()) face->SetSortingOrder(BaseOrder + 1 + order);
  if (SpriteRenderer* body = bg.Get()) body->SetSortingOrder(BaseOrder + order);
}

void SmoothItem::MoveTo(Vector3 target, float speed, std::function<void()> onComplete) {
  StopAllCoroutines();
  if (!isActiveAndEnabled()) {
    // An item being destroyed cannot run a routine; it is where it will stay.
    Moving = false;
    return;
  }
  StartCoroutine(Move(target, speed, std::move(onComplete)));
}

Routine SmoothItem::Move(Vector3 target, float speed, std::function<void()> onComplete) {
  Moving = true;
  while (true) {
    const Vector3 here = transform->LocalPosition();
    if (Vector3::Approximately(here, target)) {
      Moving = false;
      if (onComplete) onComplete();
      co_return;
    }
    transform->SetLocalPosition(Vector3::MoveTowards(here, target, speed * Time::deltaTime));
    co_yield nullptr;
  }
}

void SmoothItem::Destroy() {
  GameObject* owner = gameObject;
  transform->DOScale(0.5f, 0.1f).OnComplete([owner = Handle<GameObject>(owner)] {
    if (GameObject* go = owner.Get()) Object::Destroy(go);
  });
}
