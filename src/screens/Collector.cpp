// The flying icons: items are clones of the template under the collector's own camera-space
// canvas, so their positions and speeds are world units whatever canvas the screens use.
#include "screens/Collector.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Canvas.h"
#include "screens/ItemCollect.h"

Collector* Collector::Instance() {
  if (Collector* kept = instance.Get()) return kept;
  if (Collector* found = Object::FindObjectOfType<Collector>()) {
    instance = found;
    return found;
  }
  GameObject* source = Resources::Exists(TemplatePath) ? Resources::LoadTemplate(TemplatePath) : nullptr;
  GameObject* made = source != nullptr ? Object::Instantiate(source) : nullptr;
  Collector* component = made != nullptr ? made->GetComponent<Collector>() : nullptr;
  if (component == nullptr) {
    Debug::LogError("Collector: none in the scene and no template at \"Collector/Collector\"; nothing flies");
    return nullptr;
  }
  made->SetActive(true);
  instance = component;
  return component;
}

void Collector::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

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
  if (item != nullptr) Object::Destroy(item->gameObject);
  OnStep.Invoke();
  if (itemCollects.empty()) OnComplete.Invoke();
}

void Collector::AddStep(std::function<void()> handler, const Object* owner) {
  OnStep.AddListener(std::move(handler), owner);
}

void Collector::SetHandlers(std::function<void()> step, std::function<void()> complete, const Object* owner) {
  OnStep.RemoveAllListeners();
  OnComplete.RemoveAllListeners();
  OnStep.AddListener(std::move(step), owner);
  OnComplete.AddListener(std::move(complete), owner);
}
