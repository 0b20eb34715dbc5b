// Scene loading: the builder of a scene runs once its predecessor's objects (all but the kept
// ones) are destroyed, so the new scene wakes into an empty world.
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <utility>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneGraph.h"

namespace {
void ReportUnknown(int index) {
  Debug::LogError(Debug::Format("Scene {0} couldn't be loaded because it is not registered", {Debug::Str(index)}));
}
}  // namespace

void SceneLoader::Register(int index, std::string name, std::function<void()> build) {
  std::erase_if(scenes, [&](const SceneEntry& e) { return e.index == index; });
  scenes.push_back(SceneEntry{index, std::move(name), std::move(build)});
}

bool SceneLoader::Known(int index) const {
  return std::any_of(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return e.index == index; });
}

void SceneLoader::Load(int index) {
  if (!Known(index)) {
    ReportUnknown(index);
    return;
  }
  pendingScene = index;
}

void SceneLoader::LoadNow(int index) {
  const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return e.index == index; });
  if (it == scenes.end()) {
    ReportUnknown(index);
    return;
  }
  const auto build = it->build;  // the builder may register scenes, which moves the entries
  graph.DestroyUnkept();
  activeScene = index;
  Engine::visualDirty = true;
  if (build) build();
}

void SceneLoader::ApplyPending() {
  if (pendingScene < 0) return;
  LoadNow(std::exchange(pendingScene, -1));
}
