// Scene object creation, lookup and the active switch; the tree and lifecycle bookkeeping is
// the engine's.
#include "platform/engine/GameObject.h"

#include "core/Debug.h"
#include "platform/engine/Engine.h"

GameObject::GameObject(Key, std::string_view name_) { name = std::string(name_); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
  return Engine::Current().Graph().NewObject(name, parent, false);
}

GameObject* GameObject::CreateUI(std::string_view name, Transform* parent) {
  return Engine::Current().Graph().NewObject(name, parent, true);
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject* go) {
        if (found == nullptr && go->name == name && go->activeInHierarchy()) found = go;
      },
      false);
  return found;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform; t != nullptr; t = t->parent()) {
    if (!t->gameObject->activeFlag) return false;
  }
  return !templateSpace;
}

void GameObject::SetActive(bool value) {
  if (activeFlag == value || IsDestroyed()) return;
  const bool wasActive = activeInHierarchy();
  activeFlag = value;
  Engine::Current().Graph().OnActivationChanged(this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component, CloneFn clone) {
  if (IsDestroyed()) {
    Debug::LogError(Debug::Format("AddComponent on {0}, which is destroyed", {name}));
    return;
  }
  Engine::Current().Graph().AttachComponent(this, std::move(component), clone);
}

RectTransform* GameObject::MakeRectTransform() {
  if (RectTransform* existing = transform->AsRect()) return existing;
  auto rect = std::make_unique<RectTransform>();
  RectTransform* raw = rect.get();
  static_cast<Transform&>(*raw).localPosition = transform->localPosition;
  static_cast<Transform&>(*raw).localEuler = transform->localEuler;
  static_cast<Transform&>(*raw).localScale = transform->localScale;
  Engine::Current().Graph().ReplaceTransform(this, std::move(rect));
  return raw;
}
