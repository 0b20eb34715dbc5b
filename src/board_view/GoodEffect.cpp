// Praise picture: clamp the index, show, pop in, and go after the object's lifetime.
#include "board_view/GoodEffect.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

void GoodEffect::Set(int index) {
  if (sp.empty()) {
    Debug::LogWarning("GoodEffect: no pictures to choose from; nothing shown");
    Object::Destroy(gameObject);
    return;
  }
  const int at = std::clamp(index, 0, static_cast<int>(sp.size()) - 1);
  if (SpriteRenderer* picture = main.Get()) picture->SetSprite(sp[static_cast<size_t>(at)]);
  Object::Destroy(gameObject, lifeTime);
}
