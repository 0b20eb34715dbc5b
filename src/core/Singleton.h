// The plain process-wide singleton: created with its default constructor on first request and
// never destroyed. Component singletons, which live on scene objects, belong to the engine layer.
#pragma once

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
