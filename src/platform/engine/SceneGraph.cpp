// The scene graph's bookkeeping: creation and activation, the update lists, reparenting and
// destruction. Cloning a hierarchy is in ObjectClone.cpp.
#include "platform/engine/SceneGraph.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

// Owns the game objects and drives their life: creation, activation, Start and the updates, then
// destruction. Creating, showing or enabling leads to EnableComponent, which lists a component for
// the frame phases; hiding, disabling or destroying leads to DisableComponent, which takes it out.
// Callbacks may change the graph at nearly every step, so loops recheck state, and destroyed
// things wait in zombie lists until RunDestroys frees them. The template root made here is
// inactive and is not entered in the root list, so what hangs below it stays asleep and is not
// visited as part of the scene.
SceneGraph::SceneGraph(RoutineScheduler& routines_, Registry<Component>& drawers_)
    : routines(routines_), drawers(drawers_) {
  templateRoot = MakeObject("Templates", false);
  templateRoot->activeFlag = false;
  templateRoot->templateSpace = true;
}

// ---- creation and activation ----------------------------------------------------------------

GameObject* SceneGraph::NewObject(std::string_view name, Transform* parent, bool rect) {
  if (parent != nullptr && parent->IsDestroyed()) {
    Debug::LogError(Debug::Format("Creating {0} under a destroyed parent; it becomes a root", {std::string(name)}));
    parent = nullptr;
  }
  if (parent == nullptr && buildingTemplates > 0) parent = templateRoot->transform;
  GameObject* go = MakeObject(name, rect);
  // MakeObject leaves the transform unlinked; this enters it under its parent or among the roots.
  // It has to come before the activity check, which depends on the ancestors.
  Reparent(go->transform, parent);
  if (go->activeInHierarchy()) ActivateTree(go);
  Engine::visualDirty = true;
  return go;
}

GameObject* SceneGraph::MakeObject(std::string_view name, bool rect) {
  auto owned = std::make_unique<GameObject>(GameObject::Key{}, name);
  GameObject* go = owned.get();
  // An object knows its index in the pool so that ReleaseObject can remove it without a search.
  go->poolIndex = static_cast<int>(objects.size());
  objects.push_back(std::move(owned));

  std::unique_ptr<Transform> t;
  GameObject::CloneFn clone;
  if (rect) {
    t = std::make_unique<RectTransform>();
    clone = &engine_detail::CloneAs<RectTransform>;
  } else {
    t = std::make_unique<Transform>();
    clone = &engine_detail::CloneAs<Transform>;
  }
  t->gameObject = go;
  t->transform = t.get();
  go->transform = t.get();
  // The transform is component 0, and cloneFns runs parallel to components; ReplaceTransform and
  // DestroyComponentNow rely on both.
  go->components.push_back(std::move(t));
  go->cloneFns.push_back(clone);
  return go;
}

void SceneGraph::AttachComponent(GameObject* owner, std::unique_ptr<Component> component, GameObject::CloneFn clone) {
  Component* c = component.get();
  c->gameObject = owner;
  c->transform = owner->transform;
  owner->components.push_back(std::move(component));
  owner->cloneFns.push_back(clone);
  Engine::visualDirty = true;
  // Under an inactive owner the component is only stored; ActivateTree wakes it when the owner is
  // first shown.
  if (!owner->activeInHierarchy()) return;
  if (!c->awoken) {
    c->awoken = true;
    c->Awake();
  }
  // Awake may have destroyed the component or hidden its object, in which case OnEnable must not
  // follow.
  if (c->IsDestroyed() || !owner->activeInHierarchy()) return;
  if (c->enabledSelf && !c->enableCalled) EnableComponent(c);
}

// Swaps an object's transform for a RectTransform in place. The new one takes over the parent, the
// children and the position among its siblings, and every component's transform pointer is
// redirected to it.
void SceneGraph::ReplaceTransform(GameObject* owner, std::unique_ptr<Transform> replacement) {
  Transform* old = owner->transform;
  Transform* t = replacement.get();
  t->gameObject = owner;
  t->transform = t;
  t->parentLink = old->parentLink;
  t->children = old->children;
  for (Transform* child : t->children) child->parentLink = t;
  if (old->parentLink != nullptr) {
    std::replace(old->parentLink->children.begin(), old->parentLink->children.end(), old, t);
  } else {
    std::replace(roots.begin(), roots.end(), old, t);
  }
  old->children.clear();
  old->parentLink = nullptr;
  for (auto& c : owner->components)
    if (c) c->transform = t;
  owner->transform = t;
  // The callback state carries over, so the replacement is not awakened or enabled a second time
  // on an object that is already active.
  t->awoken = old->awoken;
  t->enableCalled = old->enableCalled;
  t->started = true;
  old->enableCalled = false;
  old->destroyed = true;
  ObjectRegistry::Release(old->slotIndex);
  // The old transform is kept until the next RunDestroys, since callers further up the stack may
  // still hold a pointer to it.
  zombieComponents.push_back(std::move(owner->components[0]));
  owner->components[0] = std::move(replacement);
  owner->cloneFns[0] = &engine_detail::CloneAs<RectTransform>;
  t->MarkDirty();
}

void SceneGraph::OnActivationChanged(GameObject* object, bool wasActive) {
  const bool now = object->activeInHierarchy();
  Engine::visualDirty = true;
  // Compares activity in the hierarchy, not the object's own flag: switching an object under a
  // hidden parent changes nothing and sends no callbacks.
  if (now == wasActive) return;
  if (now) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

// Wakes and enables an object's components in order, then descends into its active children, so a
// parent is enabled before its children. Awake is sent once in a component's life, OnEnable at
// each activation.
void SceneGraph::ActivateTree(GameObject* go) {
  // Goes by index and rereads the size because Awake and OnEnable may add components. Those were
  // already handled by AttachComponent, and their flags prevent a second call.
  for (size_t i = 0; i < go->components.size(); ++i) {
    Component* c = go->components[i].get();
    if (c->IsDestroyed()) continue;
    if (!c->awoken) {
      c->awoken = true;
      c->Awake();
    }
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;  // the callback hid or destroyed its object
    if (!c->IsDestroyed() && c->enabledSelf && !c->enableCalled) EnableComponent(c);
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
  }
  // Works on a copy, as callbacks may reparent children; the check below skips those that were
  // moved away or destroyed in the meantime.
  const std::vector<Transform*> children = go->transform->children;
  for (Transform* child : children) {
    GameObject* cgo = child->gameObject;
    if (cgo->IsDestroyed() || child->parentLink != go->transform || !cgo->activeFlag) continue;
    ActivateTree(cgo);
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
  }
}

void SceneGraph::DeactivateTree(GameObject* go) {
  for (size_t i = 0; i < go->components.size(); ++i) {
    Component* c = go->components[i].get();
    // Asks whether OnEnable was sent, not whether the component is enabled, so that each OnDisable
    // answers an earlier OnEnable.
    if (c->enableCalled) DisableComponent(c);
  }
  const std::vector<Transform*> children = go->transform->children;
  for (Transform* child : children) {
    GameObject* cgo = child->gameObject;
    if (cgo->IsDestroyed() || child->parentLink != go->transform || !cgo->activeFlag) continue;
    DeactivateTree(cgo);
  }
}

void SceneGraph::OnEnabledChanged(Component* c) {
  Engine::visualDirty = true;
  // While the object is inactive only the flag changes; the next activation acts on it.
  if (c->gameObject == nullptr || !c->gameObject->activeInHierarchy()) return;
  if (c->enabledSelf && !c->enableCalled) {
    EnableComponent(c);
  } else if (!c->enabledSelf && c->enableCalled) {
    DisableComponent(c);
  }
}

void SceneGraph::EnableComponent(Component* c) {
  // Set before any callback, so that code run from OnEnable sees the component as enabled and does
  // not enable it again.
  c->enableCalled = true;
  if (c->wantsFrameCalls) {
    if (c->updateSlot < 0) {
      c->updateSlot = static_cast<int>(updateList.size());
      updateList.push_back(c);
    }
    if (c->lateUpdateSlot < 0) {
      c->lateUpdateSlot = static_cast<int>(lateUpdateList.size());
      lateUpdateList.push_back(c);
    }
    // Start is owed once. A component disabled and enabled again before RunStarts keeps its single
    // place in the queue.
    if (!c->started && !c->startQueued) {
      c->startQueued = true;
      startQueue.emplace_back(c);
    }
  } else {
    c->started = true;  // engine parts have no Start
  }
  if (c->wantsGUI) drawers.Register(c);
  // Comes last, so an OnEnable that disables its own component finds the list entries and the
  // registration in place to be undone.
  c->OnEnable();
}

void SceneGraph::DisableComponent(Component* c) {
  c->enableCalled = false;
  // The entry is set to null rather than erased, because RunUpdates may be walking this list right
  // now.
  RemoveFromList(updateList, c->updateSlot);
  RemoveFromList(lateUpdateList, c->lateUpdateSlot);
  if (c->wantsGUI) drawers.Unregister(c);
  if (c->routineCount > 0) routines.StopAll(c);
  c->OnDisable();
}

// Moves a transform to the end of its new parent's children, or of the roots for null. Passing the
// current parent therefore makes it the last sibling. No activation callbacks are sent here.
void SceneGraph::Reparent(Transform* child, Transform* newParent) {
  if (child->parentLink != nullptr) {
    auto& siblings = child->parentLink->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  } else {
    roots.erase(std::remove(roots.begin(), roots.end(), child), roots.end());
  }
  child->parentLink = newParent;
  if (newParent != nullptr) {
    newParent->children.push_back(child);
  } else {
    roots.push_back(child);
  }
  child->MarkDirty();
  // Called once the new link is in place, as a RectTransform lays itself out again from its
  // parent's rectangle here.
  child->OnParentChanged();
  Engine::visualDirty = true;
}

void SceneGraph::KeepOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject;
  }
  if (go == nullptr || go->IsDestroyed()) return;
  // Only whole trees survive a load, so the mark goes on the root.
  go->transform->root()->gameObject->keepOnLoad = true;
}

// ---- destruction ----------------------------------------------------------------------------

void SceneGraph::QueueDestroy(Object* object, float delay) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* t = dynamic_cast<Transform*>(object)) {
    Debug::LogError(Debug::Format("Destroying the transform of {0} is not allowed; destroy the object instead",
                                  {t->gameObject ? t->gameObject->name : std::string("?")}));
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Repeated requests without delay are dropped. A delayed one does not set the mark, so an
    // object due in 5 seconds can still be destroyed at once; the later entry then finds its
    // handle null.
    if (go->destroyQueued && delay <= 0) return;
    if (delay <= 0) go->destroyQueued = true;
  }
  HandleBase handle;
  handle = Handle<Object>(object);
  // Due in game time: at time 10 a delay of 2.5 gives 12.5, and a negative delay counts as 0.
  destroyQueue.push_back(PendingDestroy{handle, Time::time + std::max(0.0f, delay)});
}

// Callbacks run and handles go null before this returns, but the memory is still held until
// RunDestroys.
void SceneGraph::DestroyImmediate(Object* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      QueueDestroy(c, 0);  // logs the refusal
      return;
    }
    DestroyComponentNow(c);
  }
}

void SceneGraph::RunDestroys() {
  // Destroy callbacks may destroy more; keep going until nothing due is left.
  for (int pass = 0; pass < 64; ++pass) {
    // Due entries leave the queue before any callback runs, since a callback may add to the queue
    // and invalidate its iterators.
    std::vector<PendingDestroy> due;
    for (auto it = destroyQueue.begin(); it != destroyQueue.end();) {
      if (it->at <= Time::time + TimeEpsilon) {
        due.push_back(*it);
        it = destroyQueue.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) break;
    for (auto& entry : due) {
      Object* target = entry.target.GetObject();
      // Happens when an earlier entry already took the target along, such as a child of a
      // destroyed parent.
      if (target == nullptr || target->IsDestroyed()) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(c);
      }
    }
  }
  // Only now is the memory freed, after the callbacks of this call have returned.
  zombieComponents.clear();
  zombieObjects.clear();
}

namespace {
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  // Parents come before their children, which is also the order in which OnDestroy reaches them.
  out.push_back(go);
  for (Transform* child : go->transform->Children()) CollectTree(child->gameObject, out);
}
}  // namespace

void SceneGraph::DestroyObjectNow(GameObject* go) {
  if (go == nullptr || go->IsDestroyed()) return;
  // OnDisable runs while the objects are still alive and their handles resolve. The tree is
  // collected afterwards, so it reflects any reparenting those callbacks did.
  if (go->activeInHierarchy()) DeactivateTree(go);
  std::vector<GameObject*> tree;
  CollectTree(go, tree);
  // Handles read null from the moment OnDestroy runs, for this object and its subtree.
  for (GameObject* node : tree) node->destroyed = true;
  for (GameObject* node : tree) {
    for (size_t i = 0; i < node->components.size(); ++i) {
      Component* c = node->components[i].get();
      if (c->IsDestroyed()) continue;
      if (c->routineCount > 0) routines.StopAll(c);
      c->destroyed = true;
      // A component that was never awakened gets no OnDestroy either.
      if (c->awoken) c->OnDestroy();
      ObjectRegistry::Release(c->slotIndex);
    }
  }
  // Detach the subtree from the scene.
  Transform* t = go->transform;
  if (t->parentLink != nullptr) {
    auto& siblings = t->parentLink->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parentLink = nullptr;
  } else {
    roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
  }
  for (GameObject* node : tree) ReleaseObject(node);
  Engine::visualDirty = true;
}

void SceneGraph::ReleaseObject(GameObject* go) {
  ObjectRegistry::Release(go->slotIndex);
  const size_t index = static_cast<size_t>(go->poolIndex);
  if (index < objects.size() && objects[index].get() == go) {
    zombieObjects.push_back(std::move(objects[index]));
    // Fills the gap with the last object instead of shifting the rest. Releasing index 1 of A, B,
    // C, D moves D to index 1, updates its poolIndex and leaves three entries; the last object
    // itself is simply popped.
    if (index + 1 != objects.size()) {
      objects[index] = std::move(objects.back());
      objects[index]->poolIndex = static_cast<int>(index);
    }
    objects.pop_back();
  }
  go->poolIndex = -1;
}

void SceneGraph::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject;
  if (c->enableCalled) DisableComponent(c);
  if (c->routineCount > 0) routines.StopAll(c);
  c->destroyed = true;
  if (c->awoken) c->OnDestroy();
  ObjectRegistry::Release(c->slotIndex);
  if (go == nullptr) return;
  for (size_t i = 0; i < go->components.size(); ++i) {
    if (go->components[i].get() == c) {
      zombieComponents.push_back(std::move(go->components[i]));
      go->components.erase(go->components.begin() + static_cast<std::ptrdiff_t>(i));
      // Erased at the same index as the component, or later clones would pair components with the
      // wrong function.
      go->cloneFns.erase(go->cloneFns.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  Engine::visualDirty = true;
}

void SceneGraph::DestroyUnkept() {
  // A copy, because each destruction edits the root list. A root destroyed by another's callback
  // is still in memory and is skipped by DestroyObjectNow.
  std::vector<Transform*> old = roots;
  for (Transform* root : old) {
    if (!root->gameObject->keepOnLoad) DestroyObjectNow(root->gameObject);
  }
}

void SceneGraph::DestroyAll() {
  // Quitting: every object gets its OnDisable and OnDestroy, as on a real shutdown.
  std::vector<Transform*> all = roots;
  for (Transform* root : all) DestroyObjectNow(root->gameObject);
  // Needs its own call since it is not among the roots; DestroyUnkept passes it over for the same
  // reason, so templates outlive a scene change.
  DestroyObjectNow(templateRoot);
}

void SceneGraph::FreeAll() {
  zombieComponents.clear();
  zombieObjects.clear();
  objects.clear();
}

double SceneGraph::SecondsToNextDestroy(double limit) const {
  double idle = limit;
  // Entries are counted even if their target is already gone; at worst the loop wakes once for
  // nothing.
  for (const PendingDestroy& pending : destroyQueue) idle = std::min(idle, Time::RealSecondsUntil(pending.at));
  return idle;
}

// ---- the frame's start and update phases ----------------------------------------------------

void SceneGraph::RunStarts() {
  std::vector<Handle<Component>> due;
  // Components enabled by a Start land in the emptied queue and get theirs in the next call.
  due.swap(startQueue);
  for (auto& handle : due) {
    Component* c = handle.Get();
    if (c == nullptr) continue;
    // Cleared before the check, so that a component skipped here is queued again when it is next
    // enabled.
    c->startQueued = false;
    if (c->started || !c->enableCalled) continue;  // disabled before its start: it starts when enabled again
    c->started = true;
    c->Start();
  }
}

void SceneGraph::RunUpdates(bool late) {
  std::vector<Component*>& list = late ? lateUpdateList : updateList;
  // The size is reread, so components enabled during the pass are reached too; one whose Start is
  // still due is skipped by the check below.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started) continue;  // enabled this frame: its first Update is next frame
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  }
  // Only after the walk may the null entries go, since removing them shifts the indices.
  CompactList(list, late);
}

// Closes the gaps in order and rewrites each slot: A, null, B becomes A in slot 0 and B in slot 1.
// A stale slot would make RemoveFromList clear another component's entry.
void SceneGraph::CompactList(std::vector<Component*>& list, bool late) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c == nullptr) continue;
    (late ? c->lateUpdateSlot : c->updateSlot) = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
}

void SceneGraph::RemoveFromList(std::vector<Component*>& list, int& slot) {
  if (slot >= 0 && slot < static_cast<int>(list.size())) list[static_cast<size_t>(slot)] = nullptr;
  // Marks the component as unlisted, so a second removal does nothing and EnableComponent may list
  // it again.
  slot = -1;
}

// ---- traversal ------------------------------------------------------------------------------

void SceneGraph::ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive) const {
  // Pushed in reverse so that the first root is popped first. Roots A and B, with C and D under A,
  // are visited as A, C, D, B.
  std::vector<Transform*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject;
    // Skipping an object cuts off its whole subtree, so its own flag is enough: its ancestors have
    // already passed.
    if (go->IsDestroyed() || (!includeInactive && !go->activeFlag)) continue;
    visit(go);
    for (auto child = t->children.rbegin(); child != t->children.rend(); ++child) stack.push_back(*child);
  }
}

std::vector<Handle<Component>> SceneGraph::EnabledComponents() const {
  // Handles, not pointers, so whoever walks the result can notice components destroyed along the
  // way.
  std::vector<Handle<Component>> targets;
  ForEachObject(
      [&](GameObject* go) {
        for (const auto& c : go->components)
          if (c->enableCalled) targets.emplace_back(c.get());
      },
      false);
  return targets;
}
