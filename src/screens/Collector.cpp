// The flying icons: items are clones of the template under the collector's own camera-space
// canvas, so positions and speeds are in the world units of its fixed camera, whatever canvas
// the screens use and however far the board's camera zooms.
#include "screens/Collector.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Canvas.h"
#include "screens/ItemCollect.h"

Vector3 Collector::WorldPoint(const Transform* point) const {
  if (point == nullptr) return {};
  const Vector3 at = point->Position();
  const UI::Canvas* from = point->gameObject->GetComponentInParent<UI::Canvas>();
  const UI::Canvas* own = gameObject->GetComponentInParent<UI::Canvas>();
  if (from == nullptr || own == nullptr) return at;
  const Vector2 screen = from->WorldToScreen(at);
  return own->ScreenToWorld(screen);
}

ItemCollect* Collector::Spawn(Vector3 at) {
  const GameObject* original = itemTemplate.Get();
  if (original == nullptr) {
    Debug::LogError("Collector: no flying item template; nothing flies");
    return nullptr;
  }
  GameObject* clone = Object::Instantiate(original, transform);
  ItemCollect* item = clone->GetComponent<ItemCollect>();
  if (item == nullptr) {
    Debug::LogError("Collector: the flying item template carries no ItemCollect");
    Object::Destroy(clone);
    return nullptr;
  }
  clone->transform->SetPosition(at);
  return item;
}

void Collector::EffectCreate(Vector3 begin, Vector3 target, const Sprite* icon, int count, int order) {
  if (!isActiveAndEnabled()) return;
  StartCoroutine(Burst(begin, target, icon, count, order));
}

Routine Collector::Burst(Vector3 begin, Vector3 target, const Sprite* icon, int count, int order) {
  // The flights start together once the whole burst is out; only this burst's own items start
  // then, so stars still in flight from before neither restart nor take a coin's turn.
  std::vector<Handle<ItemCollect>> burst;
  for (int i = 0; i < count; ++i) {
    co_await WaitForSeconds{BurstInterval};
    const Vector3 offset{Random::Range(-BurstSpread, BurstSpread), Random::Range(-BurstSpread, BurstSpread), 0};
    ItemCollect* item = Spawn(begin + offset);
    if (item == nullptr) co_return;
    item->transform->SetLocalScale({0, 0, 0});
    item->transform->DOScale(1.0f, PopTime).SetEase(Ease::OutBack);
    item->gameObject->SetActive(true);
    item->Initialize(this, icon, target, order, false, false);
    itemCollects.emplace_back(item);
    burst.emplace_back(item);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundButtonClick();
  }
  for (const Handle<ItemCollect>& handle : burst)
    if (ItemCollect* item = handle.Get()) item->Run();
}

void Collector::Create(Vector3 start, Vector3 target, const Sprite* icon, int order) {
  ItemCollect* item = Spawn(start);
  if (item == nullptr) return;
  item->transform->SetLocalScale({1, 1, 1});
  item->transform->DOScale(0.5f, 0.5f).SetDelay(0.1f);
  item->gameObject->SetActive(true);
  itemCollects.emplace_back(item);
  item->Initialize(this, icon, target, order, true, true);
}

void Collector::Remove(ItemCollect* item) {
  std::erase_if(itemCollects, [item](const Handle<ItemCollect>& h) { return h.Get() == item || h.Get() == nullptr; });
  const int order = item != nullptr ? item->order : 0;
  if (item != nullptr) Object::Destroy(item->gameObject);
  Call(OnStep, order);
  const bool kindLeft = std::any_of(itemCollects.begin(), itemCollects.end(), [order](const Handle<ItemCollect>& h) {
    return h.Get() != nullptr && h->order == order;
  });
  if (!kindLeft) Call(OnComplete, order);
}

void Collector::Call(std::vector<Handler>& handlers, int order) {
  std::erase_if(handlers, [](const Handler& h) { return h.owned && !h.owner; });
  // A copy: a handler may add or replace handlers while the list runs.
  const std::vector<Handler> snapshot = handlers;
  for (const Handler& h : snapshot) {
    if (h.order != order || (h.owned && !h.owner)) continue;
    if (h.action) h.action();
  }
}

namespace {

Collector::Handler Make(std::function<void()> action, const Object* owner, int order) {
  Collector::Handler h;
  h.action = std::move(action);
  h.owned = owner != nullptr;
  if (owner != nullptr) h.owner = Handle<Object>(const_cast<Object*>(owner));
  h.order = order;
  return h;
}

}  // namespace

void Collector::AddStep(std::function<void()> handler, const Object* owner, int order) {
  OnStep.push_back(Make(std::move(handler), owner, order));
}

void Collector::SetHandlers(std::function<void()> step, std::function<void()> complete, const Object* owner,
                            int order) {
  std::erase_if(OnStep, [order](const Handler& h) { return h.order == order; });
  std::erase_if(OnComplete, [order](const Handler& h) { return h.order == order; });
  OnStep.push_back(Make(std::move(step), owner, order));
  OnComplete.push_back(Make(std::move(complete), owner, order));
}

int Collector::HandlerCount() const {
  const auto live = [](const Handler& h) { return !h.owned || h.owner; };
  return static_cast<int>(std::count_if(OnStep.begin(), OnStep.end(), live) +
                          std::count_if(OnComplete.begin(), OnComplete.end(), live));
}
