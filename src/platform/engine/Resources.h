// The application's resources: templates (scene objects a builder makes once, then cloned with
// Instantiate) registered by path, and data assets registered by name. A missing one answers null.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

class Resources {
 public:
  // Builds a template and answers its root. Objects the builder creates without a parent land
  // in the engine's inactive template store, so nothing in a template wakes up or runs.
  using TemplateBuilder = std::function<GameObject*()>;
  // Makes a data asset (a level list, a prize table); called once per engine on first load.
  template <class T>
  using AssetLoader = std::function<std::shared_ptr<T>()>;

  // Registrations are process-wide (the scene folder registers everything once at start-up);
  // what they build is kept per engine. Registering a path again replaces its builder.
  static void RegisterTemplate(std::string path, TemplateBuilder build);
  template <class T>
  static void RegisterAsset(std::string name, AssetLoader<T> load);
  static bool Exists(std::string_view path);
  static void UnregisterAll();  // tests that register their own content

  // The template at path (built on first use), or null with one warning line.
  static GameObject* LoadTemplate(std::string_view path);
  // Load<GameObject>: the template; Load<SomeComponent>: that component of the template's root;
  // Load<AnyOtherType>: the data asset of that name. Null (one warning line) when missing or of
  // another type.
  template <class T>
  static T* Load(std::string_view path);

 private:
  static std::any* LoadAny(std::string_view name);
  static void RegisterAnyAsset(std::string name, std::function<std::any()> load);
  static void ReportWrongType(std::string_view name);
};

struct Engine::ResourceCache {
  std::unordered_map<std::string, Handle<GameObject>> templates;  // built templates by path
  std::unordered_map<std::string, std::any> assets;               // shared_ptr<T> by name
};

template <class T>
// NOLINTNEXTLINE(performance-unnecessary-value-param): the name is moved into the registry
void Resources::RegisterAsset(std::string name, AssetLoader<T> load) {
  RegisterAnyAsset(std::move(name), [load = std::move(load)]() -> std::any { return load ? load() : nullptr; });
}

template <class T>
T* Resources::Load(std::string_view path) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return LoadTemplate(path);
  } else if constexpr (std::is_base_of_v<Component, T>) {
    GameObject* root = LoadTemplate(path);
    return root != nullptr ? root->GetComponent<T>() : nullptr;
  } else {
    std::any* stored = LoadAny(path);
    if (stored == nullptr) return nullptr;
    auto* typed = std::any_cast<std::shared_ptr<T>>(stored);
    if (typed == nullptr) {
      ReportWrongType(path);
      return nullptr;
    }
    return typed->get();
  }
}
