// A flying item: a straight flight at a speed drawn once, checked before every move.
#include "screens/ItemCollect.h"

#include <cmath>

#include "core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "screens/Collector.h"

void ItemCollect::Initialize(Collector* owner, const Sprite* picture, Vector3 to, int rank, bool run, bool hasEffect) {
  collector = owner;
  icon = picture;
  target = to;
  order = rank;
  if (UI::Canvas* own = canvas.Get()) {
    own->SetOverrideSorting(true);
    own->SetSortingOrder(rank);
  }
  if (GameObject* trail = effect.Get()) trail->SetActive(hasEffect);
  if (UI::Image* picture_ = image.Get()) {
    picture_->SetSprite(icon != nullptr ? icon : iconDefault);
    if (picture_->sprite() != nullptr) picture_->SetNativeSize();
  }
  if (run) Run();
}

void ItemCollect::Run() {
  if (flying || !isActiveAndEnabled()) return;
  flying = true;
  StartCoroutine(Fly());
}

Routine ItemCollect::Fly() {
  const float speed = Random::Range(moveSpeedMin, moveSpeedMax);
  for (;;) {
    const Vector3 at = transform->Position();
    const float dx = target.x - at.x;
    const float dy = target.y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= ArriveDistance) break;
    const float step = std::min(distance, speed * Time::deltaTime);
    transform->SetPosition({at.x + dx / distance * step, at.y + dy / distance * step, 0});
    co_await NextFrame{};
  }
  if (Collector* owner = collector.Get()) {
    owner->Remove(this);
  } else {
    Object::Destroy(gameObject);
  }
}
