// Set burst: a flash that swells and fades, sparkles thrown out in a ring, all gone within
// BurstSeconds; the second, third and later sets of a streak bring ever warmer praise.
#include "board_view/TripleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/SoundManager.h"
#include "board_view/GoodEffect.h"
#include "board_view/SmoothViews.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

void TripleBurst::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::SQUARE_RUBY_REMOVED,
                                          EventCallback::Of<&TripleBurst::OnCleared>(this));
  EventDispatcher::Instance().AddListener(EventKey::LOAD_LEVEL, EventCallback::Of<&TripleBurst::OnLoad>(this));
}

void TripleBurst::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::SQUARE_RUBY_REMOVED,
                                             EventCallback::Of<&TripleBurst::OnCleared>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::LOAD_LEVEL, EventCallback::Of<&TripleBurst::OnLoad>(this));
}

void TripleBurst::OnLoad() {
  streak = 0;
  lastClearAt = -1000;
}

void TripleBurst::OnCleared(const Payload& data) {
  const SetCleared* cleared = std::any_cast<SetCleared>(&data);
  if (cleared == nullptr) return;
  Flash(cleared->position);
  const double now = Time::time;
  streak = now - lastClearAt <= ComboSeconds ? streak + 1 : 1;
  lastClearAt = now;
  if (streak >= 2) Praise();
}

void TripleBurst::Flash(Vector3 at) {
  GameObject* root = GameObject::Create("Burst", transform);
  root->transform->SetPosition({at.x, at.y, at.z - 1});
  Object::Destroy(root, BurstSeconds + 0.05f);
  if (glow != nullptr) {
    GameObject* flash = GameObject::Create("Flash", root->transform);
    auto* picture = flash->AddComponent<SpriteRenderer>();
    picture->SetSprite(glow);
    picture->SetColor(tint);
    picture->SetSortingOrder(Order);
    flash->transform->SetLocalScale({0.6f, 0.6f, 1});
    flash->transform->DOScale(Vector3{2.6f, 2.6f, 1}, BurstSeconds).SetEase(Ease::OutCubic);
    picture->DOFade(0, BurstSeconds).SetEase(Ease::InQuad);
  }
  if (sparkle == nullptr) return;
  for (int i = 0; i < Sparkles; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / Sparkles;
    GameObject* spark = GameObject::Create("Sparkle", root->transform);
    auto* picture = spark->AddComponent<SpriteRenderer>();
    picture->SetSprite(sparkle);
    picture->SetColor(tint);
    picture->SetSortingOrder(Order + 1);
    spark->transform->SetLocalScale({0.45f, 0.45f, 1});
    spark->transform->DOLocalMove({std::cos(angle) * SparkleReach, std::sin(angle) * SparkleReach, 0}, BurstSeconds)
        .SetEase(Ease::OutCubic);
    spark->transform->DOScale(Vector3{0.1f, 0.1f, 1}, BurstSeconds).SetEase(Ease::InQuad);
  }
  Engine::visualDirty = true;
}

void TripleBurst::Praise() {
  const GameObject* original = praiseTemplate.Get();
  if (original == nullptr) return;
  // One praise at a time: a newer one replaces what is still up.
  for (Transform* child : transform->Children())
    if (child->gameObject->name == "Praise") Object::Destroy(child->gameObject);
  GameObject* praise = Object::Instantiate(original, transform);
  praise->name = "Praise";
  praise->SetActive(true);
  if (Camera* camera = Camera::main()) {
    const Vector3 at = camera->ViewportToWorldPoint({praiseViewport.x, praiseViewport.y, 0});
    praise->transform->SetPosition({at.x, at.y, -5});
  }
  praise->transform->SetLocalScale({0.3f, 0.3f, 1});
  praise->transform->DOScale(Vector3{1, 1, 1}, 0.25f).SetEase(Ease::OutBack);
  const int level = streak - 2;  // good, great, excellent
  if (GoodEffect* effect = praise->GetComponent<GoodEffect>()) {
    effect->Set(level);
    // The ribbon's word is drawn by the gameplay screen, just under the ribbon as it ends its
    // pop (it starts at a third of its size).
    if (const SpriteRenderer* picture = effect->main.Get()) {
      const SpriteRenderer::Bounds box = picture->bounds();
      const float popped = box.size.y / std::max(praise->transform->LocalScale().y, 0.01f);
      const Vector3 below{box.center.x, box.center.y - popped / 2, 0};
      EventDispatcher::Instance().Dispatch(EventKey::PRAISE, std::pair<int, Vector3>{level, below});
    }
    if (SpriteRenderer* picture = effect->main.Get())
      picture->DOFade(0, 0.25f).SetDelay(std::max(0.0f, effect->lifeTime - 0.3f));
  }
  if (SoundManager* sounds = SoundManager::Instance()) {
    if (level <= 0)
      sounds->PlayGood();
    else if (level == 1)
      sounds->PlayCool();
    else
      sounds->PlayExcellent();
  }
}
