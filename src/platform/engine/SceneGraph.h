// The scene graph: owns every scene object and component, and runs their lifecycle as objects are
// created, activated, enabled, reparented, cloned and destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Vector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Registry.h"

class RoutineScheduler;

class SceneGraph final {
 public:
  // Disabling a component stops its routines and takes it off the immediate-mode drawers.
  SceneGraph(RoutineScheduler& routines_, Registry<Component>& drawers_);
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  // ---- objects and components ----
  GameObject* NewObject(std::string_view name, Transform* parent, bool rect);
  void AttachComponent(GameObject* owner, std::unique_ptr<Component> component, GameObject::CloneFn clone);
  void ReplaceTransform(GameObject* owner, std::unique_ptr<Transform> replacement);
  void OnActivationChanged(GameObject* object, bool wasActive);
  void OnEnabledChanged(Component* component);
  void Reparent(Transform* child, Transform* newParent);
  void KeepOnLoad(Object* object);
  // Clones original under parent; with a pose, the clone's world position and rotation are set
  // before it wakes.
  GameObject* Clone(const GameObject* original, Transform* parent, const Vector3* position = nullptr,
                    const Vector3* eulerDegrees = nullptr);

  // ---- destruction ----
  // Destroys object at the end of the frame in which delay seconds of game time have passed.
  void QueueDestroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  // Destroys every root not kept across loads (a scene load).
  void DestroyUnkept();
  // Destroys every object, templates included, with their OnDisable and OnDestroy (shutdown);
  // FreeAll then releases their memory.
  void DestroyAll();
  void FreeAll();
  // Real seconds until the first delayed destroy is due, at most limit.
  double SecondsToNextDestroy(double limit) const;

  // ---- the frame's lifecycle phases ----
  void RunStarts();
  void RunUpdates(bool late);
  // The destroy phase: due destroys get OnDisable and OnDestroy, then their memory is freed.
  void RunDestroys();
  bool StartsPending() const { return !startQueue.empty(); }
  // Every enabled component of the active objects, as handles: a message sent to them may
  // destroy some of the others.
  std::vector<Handle<Component>> EnabledComponents() const;

  // ---- traversal ----
  // Every root of the loaded scene (kept objects included), in order.
  const std::vector<Transform*>& Roots() const { return roots; }
  // Visits every scene object depth-first in sibling order (templates excluded).
  void ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive) const;
  size_t ObjectCount() const { return objects.size(); }

  // ---- templates ----
  GameObject* TemplateRoot() const { return templateRoot; }
  // While a template is built, objects created without a parent go under the inactive template
  // holder, so nothing in a template wakes up.
  void BeginTemplateBuild() { ++buildingTemplates; }
  void EndTemplateBuild() { --buildingTemplates; }

 private:
  using ClonePairs = std::vector<std::pair<const GameObject*, GameObject*>>;
  GameObject* MakeObject(std::string_view name, bool rect);
  void ActivateTree(GameObject* object);
  void DeactivateTree(GameObject* object);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void ReleaseObject(GameObject* object);
  static void RemoveFromList(std::vector<Component*>& list, int& slot);
  static void CompactList(std::vector<Component*>& list, bool late);
  void CloneTree(const GameObject* source, Transform* parent, ClonePairs& pairs);

  RoutineScheduler& routines;    // stops the routines of a disabled or destroyed component
  Registry<Component>& drawers;  // components with wantsGUI, listed while enabled

  std::vector<std::unique_ptr<GameObject>> objects;  // every live object, templates included
  std::vector<Transform*> roots;                     // roots of the scene, in sibling order
  GameObject* templateRoot = nullptr;                // inactive holder of templates
  int buildingTemplates = 0;                         // nesting depth of template builds

  std::vector<Component*> updateList;         // Update order; null holes until compaction
  std::vector<Component*> lateUpdateList;     // LateUpdate order
  std::vector<Handle<Component>> startQueue;  // enabled since the last start phase, in enable order

  struct PendingDestroy {
    HandleBase target;
    double at;  // game time at which it is due
  };
  std::vector<PendingDestroy> destroyQueue;
  std::vector<std::unique_ptr<GameObject>> zombieObjects;  // destroyed, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> zombieComponents;
};
