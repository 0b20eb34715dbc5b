// Component singletons: one reachable instance of a component class T, found in the scene,
// created on demand, or made from a template in the resources. Each has a form whose scene
// object survives scene loads. A class derives from the base with itself as T, as the sound
// controller does:
//   class SoundController final : public SingletonBind<SoundController> { void OnAwake() override; };
// Subclasses set themselves up in OnAwake (not Awake); one that overrides OnDestroy calls the base.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace singleton_detail {
// The full (namespace-qualified) name of T, as the log lines show it.
template <class T>
std::string FullName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
  // A class in an unnamed namespace (tests, file-local helpers) is named without that marker.
  const std::string unnamed = "(anonymous namespace)::";
  for (size_t at = name.find(unnamed); at != std::string::npos; at = name.find(unnamed)) name.erase(at, unnamed.size());
  return name;
}
// The class name alone (no namespaces), as scene objects and template paths use it.
template <class T>
std::string ClassName() {
  const std::string full = FullName<T>();
  const size_t template_start = full.find('<');
  const std::string head = full.substr(0, template_start);
  const size_t colons = head.rfind("::");
  return colons == std::string::npos ? head : head.substr(colons + 2);
}
}  // namespace singleton_detail

template <class T>
class SingletonMono : public Component {
 public:
  // Does nothing; calling it through Instance() forces the instance to exist.
  virtual void PreLoad() {}

 protected:
  // The wake-up handler: the first component of T to wake registers itself; a later one warns,
  // destroys its scene object at once and does not run OnAwake.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* registered = instance.Get();
    if (registered == nullptr) {
      instance = self;
    } else if (registered != self) {
      Debug::LogWarning(
          Debug::Format("[MonoSingleton] Class {0} is initialized multiple times", {singleton_detail::FullName<T>()}));
      Object::DestroyImmediate(gameObject);
      return;
    }
    OnAwake();
  }
  virtual void OnAwake() = 0;
  // The destroy handler: the registration is cleared, so the next Instance() looks again. Only the
  // registered component clears it (a rejected duplicate going away leaves the live one registered).
  void OnDestroy() override {
    if (instance.Get() == static_cast<T*>(this)) instance = nullptr;
  }

  static inline Handle<T> instance;  // the registration; reads null once its component is destroyed
};

// Must already be in the scene.
template <class T>
class SingletonBind : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (T* registered = SingletonMono<T>::instance.Get()) return registered;
    T* found = Object::FindObjectOfType<T>();
    SingletonMono<T>::instance = found;
    if (found == nullptr) {
      Debug::LogError(
          Debug::Format("[Singleton] Class {0} must be added to scene before run!", {singleton_detail::FullName<T>()}));
    }
    return found;
  }

 protected:
  void OnAwake() override {}
};

// Found in the scene, or created on a new empty scene object named after the class.
template <class T>
class SingletonFree : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (T* registered = SingletonMono<T>::instance.Get()) return registered;
    if (T* found = Object::FindObjectOfType<T>()) {
      SingletonMono<T>::instance = found;
      return found;
    }
    Debug::LogWarning(
        Debug::Format("[Singleton] Class {0} not found! Create empty instance", {singleton_detail::FullName<T>()}));
    GameObject* go = GameObject::Create(singleton_detail::ClassName<T>());
    T* made = go->AddComponent<T>();
    SingletonMono<T>::instance = made;
    return made;
  }

 protected:
  void OnAwake() override {}
};

// Instantiated from the template at "Prefabs/<Class>/<Class>".
template <class T>
class SingletonResources : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (T* registered = SingletonMono<T>::instance.Get()) return registered;
    const std::string path = ResourcesPath();
    GameObject* source = Resources::Exists(path) ? Resources::LoadTemplate(path) : nullptr;
    GameObject* made = source != nullptr ? Object::Instantiate(source) : nullptr;
    T* component = made != nullptr && !made->IsDestroyed() ? made->GetComponent<T>() : nullptr;
    if (component == nullptr) {
      Debug::LogError(Debug::Format("[{0}] Wrong resources path: {1}!", {singleton_detail::ClassName<T>(), path}));
      return nullptr;
    }
    SingletonMono<T>::instance = component;
    return component;
  }

 protected:
  void OnAwake() override {}
  static std::string ResourcesPath() {
    const std::string name = singleton_detail::ClassName<T>();
    return Debug::Format("Prefabs/{0}/{1}", {name, name});
  }
};

// The Alive forms keep their scene object across scene loads, then wake like the base form.
template <class T>
class SingletonBindAlive : public SingletonBind<T> {
 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(this->gameObject);
    SingletonMono<T>::Awake();
  }
};

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(this->gameObject);
    SingletonMono<T>::Awake();
  }
};

template <class T>
class SingletonResourcesAlive : public SingletonResources<T> {
 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(this->gameObject);
    SingletonMono<T>::Awake();
  }
};
