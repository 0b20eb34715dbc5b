// A scene object: a name, an active switch, a transform and a list of components it owns.
// Children are owned through the transform tree; the engine owns the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

class GameObject final : public Object {
 public:
  // Creates an active scene object in the loaded scene (a root, or a child of parent, local origin).
  static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
  // Same, with a RectTransform, for UI elements.
  static GameObject* CreateUI(std::string_view name, Transform* parent = nullptr);
  // The first active scene object with this name, or null.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  Transform* transform = nullptr;  // always present; a RectTransform for UI elements
  std::string tag = "Untagged";    // "MainCamera" marks the main camera
  int layer = 0;                   // user layer number, default 0

  bool activeSelf() const { return activeFlag; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(std::string_view value) const { return tag == value; }

  // Adds a component. On an active object it wakes and enables at once; its Start runs before its
  // first Update. Adding a RectTransform turns the transform into one (children kept).
  template <class T>
  requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> T* AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class SceneGraph;
  friend class Object;
  struct Key {};
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

 public:
  GameObject(Key, std::string_view name);  // through Create only

 private:
  void Attach(std::unique_ptr<Component> component, CloneFn clone);
  RectTransform* MakeRectTransform();

  std::vector<std::unique_ptr<Component>> components;  // [0] is the transform
  std::vector<CloneFn> cloneFns;                       // parallel to components
  bool activeFlag = true;
  bool keepOnLoad = false;     // survives scene loads (set on roots)
  bool templateSpace = false;  // lives under the template store, never in a scene
  bool destroyQueued = false;
  int poolIndex = -1;  // position in the engine's object list
};

// ---- template definitions -------------------------------------------------------------------

namespace engine_detail {
// A type that declares its own component_kind bit (not only inherits one from its base).
template <class T>
concept KindTagged = requires {
  typename T::KindOf;
  T::KindBit;
}
&&std::is_same_v<typename T::KindOf, std::remove_const_t<T>>;

// The component as a T, or null: a bit test for the tagged engine types, else dynamic_cast.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (KindTagged<T>) {
    return c->IsKind(T::KindBit) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <class T>
std::unique_ptr<Component> CloneAs(const Component& source) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(source));
  } else {
    return nullptr;  // the clone logs that this component type cannot be copied
  }
}
template <class T>
void CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly);
}  // namespace engine_detail

template <class T>
requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> T* GameObject::AddComponent() {
  if constexpr (std::is_same_v<T, RectTransform>) {
    return MakeRectTransform();
  } else if constexpr (std::is_same_v<T, Transform>) {
    return transform;
  } else {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Attach(std::move(owned), &engine_detail::CloneAs<T>);
    return raw;
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components) {
    if (c->IsDestroyed()) continue;
    if (auto* hit = engine_detail::ComponentAs<T>(c.get())) return hit;
  }
  return nullptr;
}

namespace engine_detail {
template <class T>
void CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  const GameObject* go = t->gameObject;
  if (!includeInactive && !go->activeSelf()) return;
  for (const auto& c : go->Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* hit = engine_detail::ComponentAs<T>(c.get())) {
      out.push_back(hit);
      if (firstOnly) return;
    }
  }
  for (Transform* child : t->Children()) {
    CollectInChildren(child, includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace engine_detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  std::vector<T*> out;
  engine_detail::CollectInChildren<T>(transform, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  engine_detail::CollectInChildren<T>(transform, includeInactive, out, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform; t != nullptr; t = t->parent()) {
    if (T* hit = t->gameObject->GetComponent<T>()) return hit;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject ? gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject ? gameObject->GetComponentInParent<T>() : nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original, Transform* parent) {
  if (original == nullptr) return static_cast<T*>(nullptr);
  const GameObject* source = original->gameObject;
  GameObject* copy = Instantiate(source, parent);
  if (copy == nullptr) return nullptr;
  // Same position in the component list: the clone has the components in the source's order.
  const auto& from = source->Components();
  for (size_t i = 0; i < from.size() && i < copy->Components().size(); ++i) {
    if (from[i].get() == original) return dynamic_cast<T*>(copy->Components()[i].get());
  }
  return copy->GetComponent<T>();
}
