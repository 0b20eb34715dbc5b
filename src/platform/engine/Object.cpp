// Object identity (registry slots) and the static object services, which forward to the engine.
#include "platform/engine/Object.h"

#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectClone.h"

uint32_t ObjectRegistry::Acquire(Object* object) {
  if (!freeSlots.empty()) {
    const uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    slots[index].object = object;
    return index;
  }
  slots.push_back(Slot{object, 1});
  return static_cast<uint32_t>(slots.size() - 1);
}

void ObjectRegistry::Release(uint32_t index) {
  if (index >= slots.size()) return;
  slots[index].object = nullptr;
  ++slots[index].generation;
  freeSlots.push_back(index);
}

void HandleBase::Set(const Object* object) {
  if (object == nullptr || object->IsDestroyed()) {
    index = ObjectRegistry::NoSlot;
    return;
  }
  index = object->slotIndex;
  generation = ObjectRegistry::Generation(index);
}

Object::Object() : slotIndex(ObjectRegistry::Acquire(this)) {}

Object::Object(const Object& other) : name(other.name) {
  if (CloneSlots::reserved != nullptr) {
    const auto it = CloneSlots::reserved->find(&other);
    if (it != CloneSlots::reserved->end()) {
      slotIndex = it->second;
      ObjectRegistry::Attach(slotIndex, this);
      CloneSlots::reserved->erase(it);
      return;
    }
  }
  slotIndex = ObjectRegistry::Acquire(this);
}

Object::~Object() {
  if (!destroyed) ObjectRegistry::Release(slotIndex);
}

void Object::Destroy(Object* object, float delay) {
  if (object == nullptr) return;
  Engine::Current().Graph().QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object == nullptr) return;
  Engine::Current().Graph().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (object == nullptr) return;
  Engine::Current().Graph().KeepOnLoad(object);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  return Engine::Current().Graph().Clone(original, parent);
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Vector3 eulerDegrees, Transform* parent) {
  return Engine::Current().Graph().Clone(original, parent, &position, &eulerDegrees);
}
