// Component singletons: one reachable instance of a component class T, found in the scene,
// created on demand, or made from a template in the resources. Each has a form whose scene
// object survives scene loads. A class derives from the base with itself as T, as the sound
// controller does:
//   class SoundController final : public SingletonBind<SoundController> { void OnAwake() override; };
// Subclasses set themselves up in OnAwake (not Awake); one that overrides OnDestroy calls the base.
// A class whose component base is another component class (a manager) names it as the second
// argument: class GameManager final : public SingletonBind<GameManager, Manager>.
// SingletonAsset is the same idea for a data asset of the resources (the face pictures, the
// calendar), which is no component.
//
// Two lookups, on every form:
//   Instance()     the form's rule, with its log line when it has nothing to answer (or, for the
//                  free form, when it has to make one); for callers that need one;
//   TryInstance()  what there already is (the registered one, else the first in the scene, which
//                  is then registered; the loaded asset), or null without a line; it never
//                  creates. For callers that only ask whether there is one.
// A class tunes its form by redeclaring one of the base's public constants (FindInactive,
// CreatedOnDemand, TemplatePath, MissingLine; RegistersItself for an asset).
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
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
// The line of a lookup that needs an instance the scene does not hold.
template <class T>
void LogNotInScene() {
  Debug::LogError(Debug::Format("[Singleton] Class {0} must be added to scene before run!", {FullName<T>()}));
}
}  // namespace singleton_detail

template <class T, class Base = Component>
class SingletonMono : public Base {
 public:
  // True in a class whose one component may sit on an inactive object and must be found there
  // before it first wakes (the tooltip's bubble, the on-screen log).
  static constexpr bool FindInactive = false;

  // Does nothing; calling it through Instance() forces the instance to exist.
  virtual void PreLoad() {}

  // The silent lookup: the registered component, else the first of the scene (registered from
  // then on), else null without a line.
  static T* TryInstance() {
    if (T* registered = instance.Get()) return registered;
    T* found = Object::FindObjectOfType<T>(T::FindInactive);
    instance = found;
    if (found != nullptr) static_cast<SingletonMono*>(found)->OnRegistered();
    return found;
  }

 protected:
  // The wake-up handler: the first component of T to wake registers itself; a later one warns,
  // destroys its scene object at once and does not run OnAwake.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* registered = instance.Get();
    if (registered == nullptr) {
      instance = self;
      OnRegistered();
    } else if (registered != self) {
      Debug::LogWarning(
          Debug::Format("[MonoSingleton] Class {0} is initialized multiple times", {singleton_detail::FullName<T>()}));
      Object::DestroyImmediate(this->gameObject);
      return;
    }
    OnAwake();
  }
  virtual void OnAwake() = 0;
  // Runs once when this component becomes the registered one: at its wake-up, or earlier when a
  // lookup finds it in the scene before it has woken (the game manager initialises its list here).
  virtual void OnRegistered() {}
  // The destroy handler: the registration is cleared, so the next Instance() looks again. Only the
  // registered component clears it (a rejected duplicate going away leaves the live one registered).
  void OnDestroy() override {
    if (instance.Get() == static_cast<T*>(this)) instance = nullptr;
  }

  static inline Handle<T> instance;  // the registration; reads null once its component is destroyed
};

// Must already be in the scene.
template <class T, class Base = Component>
class SingletonBind : public SingletonMono<T, Base> {
 public:
  static T* Instance() {
    T* found = SingletonMono<T, Base>::TryInstance();
    if (found == nullptr) singleton_detail::LogNotInScene<T>();
    return found;
  }

 protected:
  void OnAwake() override {}
};

// Found in the scene, or created on a new empty scene object named after the class.
template <class T, class Base = Component>
class SingletonFree : public SingletonMono<T, Base> {
 public:
  // True in a class that is normally made on first use rather than placed in a scene (the
  // main-thread dispatcher): making it is then no news and logs nothing.
  static constexpr bool CreatedOnDemand = false;

  static T* Instance() {
    if (T* found = SingletonMono<T, Base>::TryInstance()) return found;
    if (!T::CreatedOnDemand) {
      Debug::LogWarning(
          Debug::Format("[Singleton] Class {0} not found! Create empty instance", {singleton_detail::FullName<T>()}));
    }
    GameObject* go = GameObject::Create(singleton_detail::ClassName<T>());
    T* made = go->AddComponent<T>();
    SingletonMono<T, Base>::instance = made;
    return made;
  }

 protected:
  void OnAwake() override {}
};

// The one in the scene, else instantiated from the template at "Prefabs/<Class>/<Class>", or at
// T::TemplatePath when the class names its own.
template <class T, class Base = Component>
class SingletonResources : public SingletonMono<T, Base> {
 public:
  static constexpr std::string_view TemplatePath = {};  // empty: the path above
  static constexpr std::string_view MissingLine = {};   // T's own error line; empty: the wrong-path line

  static T* Instance() {
    if (T* found = SingletonMono<T, Base>::TryInstance()) return found;
    const std::string path = T::TemplatePath.empty() ? ResourcesPath() : std::string(T::TemplatePath);
    GameObject* source = Resources::Exists(path) ? Resources::LoadTemplate(path) : nullptr;
    GameObject* made = source != nullptr ? Object::Instantiate(source) : nullptr;
    // The component may sit below the template's root, and the root may be stored inactive.
    T* component = made != nullptr && !made->IsDestroyed() ? made->GetComponentInChildren<T>(true) : nullptr;
    if (component == nullptr) {
      Debug::LogError(T::MissingLine.empty()
                          ? Debug::Format("[{0}] Wrong resources path: {1}!", {singleton_detail::ClassName<T>(), path})
                          : std::string(T::MissingLine));
      return nullptr;
    }
    if (!made->activeSelf()) made->SetActive(true);
    SingletonMono<T, Base>::instance = component;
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
template <class T, class Base = Component>
class SingletonBindAlive : public SingletonBind<T, Base> {
 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(this->gameObject);
    SingletonMono<T, Base>::Awake();
  }
};

template <class T, class Base = Component>
class SingletonFreeAlive : public SingletonFree<T, Base> {
 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(this->gameObject);
    SingletonMono<T, Base>::Awake();
  }
};

template <class T, class Base = Component>
class SingletonResourcesAlive : public SingletonResources<T, Base> {
 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(this->gameObject);
    SingletonMono<T, Base>::Awake();
  }
};

// A data asset of the resources, registered under T::AssetName and loaded once per engine. T
// derives from it with itself as T and may redeclare:
//   MissingLine      its own error line for a missing asset, logged once per engine; empty: the
//                    resources' warning, on every look;
//   RegistersItself  true when the asset registers itself (T::RegisterAsset) on first use;
//   OnLookup()       run on the asset at every successful look (a calendar that rolls over).
// With no engine running both lookups answer null without a line.
template <class T>
class SingletonAsset {
 public:
  static constexpr std::string_view MissingLine = {};
  static constexpr bool RegistersItself = false;

  static T* Instance() {
    const Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    if constexpr (T::RegistersItself) {
      if (!Resources::Exists(T::AssetName)) T::RegisterAsset();
    }
    if (!T::MissingLine.empty() && !Resources::Exists(T::AssetName)) {
      if (reportedFor != engine) {
        reportedFor = engine;
        Debug::LogError(std::string(T::MissingLine));
      }
      return nullptr;
    }
    return Looked(Resources::Load<T>(T::AssetName));
  }

  static T* TryInstance() {
    if (Engine::CurrentOrNull() == nullptr || !Resources::Exists(T::AssetName)) return nullptr;
    return Looked(Resources::Load<T>(T::AssetName));
  }

  void OnLookup() {}

 private:
  static T* Looked(T* asset) {
    if (asset != nullptr) asset->OnLookup();
    return asset;
  }

  static inline const Engine* reportedFor = nullptr;  // the engine the missing asset was reported for
};
