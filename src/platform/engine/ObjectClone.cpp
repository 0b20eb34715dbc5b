// Cloning a scene hierarchy: every object and component is copied under the inactive template
// holder first, with handles between them redirected to the copies, and only then woken.
#include "platform/engine/ObjectClone.h"

#include <unordered_map>

#include "core/Debug.h"
#include "platform/engine/Handle.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneGraph.h"

void SceneGraph::CloneTree(const GameObject* source, Transform* parent, ClonePairs& pairs) {
  const Transform* st = source->transform;
  GameObject* copy = MakeObject(source->name, st->isRect);
  Reparent(copy->transform, parent);
  copy->activeFlag = source->activeFlag;
  copy->tag = source->tag;
  copy->layer = source->layer;
  Transform* ct = copy->transform;
  if (st->isRect) {
    const auto* sr = static_cast<const RectTransform*>(st);
    auto* cr = static_cast<RectTransform*>(ct);
    cr->anchorMin = sr->anchorMin;
    cr->anchorMax = sr->anchorMax;
    cr->pivot = sr->pivot;
    cr->anchoredPosition = sr->anchoredPosition;
    cr->sizeDelta = sr->sizeDelta;
  }
  ct->localPosition = st->localPosition;
  ct->localEuler = st->localEuler;
  ct->localScale = st->localScale;
  ct->MarkDirty();
  pairs.emplace_back(source, copy);
  for (const Transform* child : st->children) {
    if (!child->gameObject->IsDestroyed()) CloneTree(child->gameObject, ct, pairs);
  }
}

GameObject* SceneGraph::Clone(const GameObject* original, Transform* parent, const Vector3* position,
                              const Vector3* eulerDegrees) {
  if (original == nullptr || original->IsDestroyed()) {
    Debug::LogError("Instantiate: the object to clone is null or destroyed");
    return nullptr;
  }
  // Build under the inactive template holder so nothing wakes before every field is copied.
  ClonePairs pairs;
  CloneTree(original, templateRoot->transform, pairs);

  std::unordered_map<uint32_t, CloneRemap::Target> remap;
  std::unordered_map<const Object*, uint32_t> reserved;
  for (auto& [src, dst] : pairs) {
    remap[src->slotIndex] = {dst->slotIndex, ObjectRegistry::Generation(dst->slotIndex)};
    remap[src->transform->slotIndex] = {dst->transform->slotIndex,
                                        ObjectRegistry::Generation(dst->transform->slotIndex)};
    for (size_t i = 1; i < src->components.size(); ++i) {
      const Component* c = src->components[i].get();
      if (c->IsDestroyed()) continue;
      const uint32_t slot = ObjectRegistry::Acquire(nullptr);
      reserved[c] = slot;
      remap[c->slotIndex] = {slot, ObjectRegistry::Generation(slot)};
    }
  }
  auto* previousRemap = CloneRemap::active;
  auto* previousReserved = CloneSlots::reserved;
  CloneRemap::active = &remap;
  CloneSlots::reserved = &reserved;
  for (auto& [src, dst] : pairs) {
    for (size_t i = 1; i < src->components.size(); ++i) {
      const Component* c = src->components[i].get();
      if (c->IsDestroyed()) continue;
      std::unique_ptr<Component> copy = src->cloneFns[i](*c);
      if (!copy) {
        Debug::LogError(Debug::Format("Instantiate: a component of {0} cannot be copied and is left out", {src->name}));
        continue;
      }
      copy->gameObject = dst;
      copy->transform = dst->transform;
      dst->components.push_back(std::move(copy));
      dst->cloneFns.push_back(src->cloneFns[i]);
    }
  }
  CloneRemap::active = previousRemap;
  CloneSlots::reserved = previousReserved;
  for (auto& [object, slot] : reserved) ObjectRegistry::Release(slot);  // copies that failed

  GameObject* root = pairs.front().second;
  root->name = original->name + "(Clone)";
  if (parent != nullptr && parent->IsDestroyed()) {
    Debug::LogError(
        Debug::Format("Instantiate: the parent of {0} is destroyed; the clone becomes a root", {root->name}));
    parent = nullptr;
  }
  Reparent(root->transform, parent);
  if (position != nullptr) root->transform->SetPosition(*position);
  if (eulerDegrees != nullptr) root->transform->SetEulerAngles(*eulerDegrees);
  OnActivationChanged(root, false);
  return root;
}
