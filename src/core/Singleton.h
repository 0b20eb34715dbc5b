// The plain process-wide singletons: Singleton, created with its default constructor on first
// request and never destroyed, and SingletonReleasable, which a test or a new source may drop.
// Component singletons, which live on scene objects, belong to the engine layer
// (platform/engine/SingletonMono.h).
#pragma once

#include <memory>

template <class T>
class Singleton {
 public:
  // The one instance; the first call creates it and runs Initialize once.
  static T& Instance() {
    if (instance == nullptr) {
      instance = new T();  // kept for the whole run on purpose
      static_cast<Singleton<T>*>(instance)->Initialize();
    }
    return *instance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;

  // Runs once, right after creation. Subclasses extending it call the base first.
  virtual void Initialize() {
    if (!initialized) initialized = true;
  }

  bool initialized = false;  // true once Initialize has run

 private:
  static inline T* instance = nullptr;  // the registration; never cleared
};

// A plain singleton that can be dropped: built on the first request from T::Build() when T
// declares one (a T by value: a list read from its source), else with T's default constructor;
// kept until ReleaseInstance(), after which the next request builds a new one. For a registry or
// an authored list that tests or a new source replace. A reference taken before the release
// is only good until then.
template <class T>
class SingletonReleasable {
 public:
  static T& Instance() {
    if (instance == nullptr) {
      if constexpr (requires { T::Build(); }) {
        instance = std::make_unique<T>(T::Build());
      } else {
        instance = std::make_unique<T>();
      }
    }
    return *instance;
  }
  // Drops the instance; the next Instance() builds a new one.
  static void ReleaseInstance() { instance.reset(); }

 private:
  static inline std::unique_ptr<T> instance;  // null until the first Instance after a release
};
