// Resource registries (process-wide) and the per-engine cache of built templates and assets.
#include "platform/engine/Resources.h"

#include "core/Debug.h"

namespace {
struct Registry {
  std::unordered_map<std::string, Resources::TemplateBuilder> templates;
  std::unordered_map<std::string, std::function<std::any()>> assets;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder build) {
  registry().templates[std::move(path)] = std::move(build);
}

void Resources::RegisterAnyAsset(std::string name, std::function<std::any()> load) {
  registry().assets[std::move(name)] = std::move(load);
}

bool Resources::Exists(std::string_view path) {
  const std::string key(path);
  return registry().templates.contains(key) || registry().assets.contains(key);
}

void Resources::UnregisterAll() {
  registry().templates.clear();
  registry().assets.clear();
}

GameObject* Resources::LoadTemplate(std::string_view path) {
  Engine& engine = Engine::Current();
  const std::string key(path);
  auto& built = engine.Cache().templates;
  if (auto it = built.find(key); it != built.end()) {
    if (GameObject* existing = it->second.Get()) return existing;
  }
  const auto builder = registry().templates.find(key);
  if (builder == registry().templates.end() || !builder->second) {
    Debug::LogWarning(Debug::Format("Resources: no template at \"{0}\"", {key}));
    return nullptr;
  }
  engine.Graph().BeginTemplateBuild();
  GameObject* root = builder->second();
  engine.Graph().EndTemplateBuild();
  if (root == nullptr) {
    Debug::LogWarning(Debug::Format("Resources: the template at \"{0}\" built nothing", {key}));
    return nullptr;
  }
  // A builder that parented its root somewhere else still yields a template, never a scene object.
  if (root->transform->parent() != engine.Graph().TemplateRoot()->transform) {
    root->transform->SetParent(engine.Graph().TemplateRoot()->transform, false);
  }
  built[key] = root;
  return root;
}

std::any* Resources::LoadAny(std::string_view name) {
  Engine& engine = Engine::Current();
  const std::string key(name);
  auto& assets = engine.Cache().assets;
  if (auto it = assets.find(key); it != assets.end()) return &it->second;
  const auto loader = registry().assets.find(key);
  if (loader == registry().assets.end() || !loader->second) {
    Debug::LogWarning(Debug::Format("Resources: no asset named \"{0}\"", {key}));
    return nullptr;
  }
  std::any value = loader->second();
  return &assets.emplace(key, std::move(value)).first->second;
}

void Resources::ReportWrongType(std::string_view name) {
  Debug::LogError(Debug::Format("Resources: the asset \"{0}\" is of another type", {std::string(name)}));
}
