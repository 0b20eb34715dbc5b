// Generation-checked references to engine objects: a Handle reads null once its object is destroyed,
// so touch slots, tweens, routines and listeners can keep one across frames without dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

class Object;

// Every live Object owns one slot here. Destroying the object bumps the slot's generation, which
// turns every Handle still naming the old generation into null; the slot is then reused.
class ObjectRegistry {
 public:
  static constexpr uint32_t NoSlot = 0xFFFFFFFFu;

  static uint32_t Acquire(Object* object);
  static void Release(uint32_t index);  // the object is gone: bump the generation, free the slot
  static void Attach(uint32_t index, Object* object) { slots[index].object = object; }

  static Object* Resolve(uint32_t index, uint32_t generation) {
    if (index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    return slot.generation == generation ? slot.object : nullptr;
  }
  static uint32_t Generation(uint32_t index) { return index < slots.size() ? slots[index].generation : 0; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static inline std::vector<Slot> slots;
  static inline std::vector<uint32_t> freeSlots;
};

// While a hierarchy is being cloned, handles copied into the clone that name an object of the
// original hierarchy are redirected to that object's clone, so a template's internal references
// (a tile view's two renderers, a button's listener) point into the copy, never back at the template.
class CloneRemap {
 public:
  struct Target {
    uint32_t index;
    uint32_t generation;
  };
  static void Apply(uint32_t& index, uint32_t& generation) {
    if (active == nullptr || index == ObjectRegistry::NoSlot) return;
    const auto it = active->find(index);
    if (it != active->end() && ObjectRegistry::Generation(index) == generation) {
      index = it->second.index;
      generation = it->second.generation;
    }
  }
  static inline thread_local std::unordered_map<uint32_t, Target>* active = nullptr;
};

// Untyped core shared by every Handle<T>.
class HandleBase {
 public:
  HandleBase() = default;
  HandleBase(const HandleBase& other) : index(other.index), generation(other.generation) {
    CloneRemap::Apply(index, generation);
  }
  HandleBase& operator=(const HandleBase& other) {
    index = other.index;
    generation = other.generation;
    CloneRemap::Apply(index, generation);
    return *this;
  }

  Object* GetObject() const { return ObjectRegistry::Resolve(index, generation); }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() { index = ObjectRegistry::NoSlot; }
  bool SameAs(const HandleBase& other) const { return index == other.index && generation == other.generation; }

 protected:
  void Set(const Object* object);

  uint32_t index = ObjectRegistry::NoSlot;  // registry slot
  uint32_t generation = 0;                  // slot generation when the handle was taken
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}           // NOLINT(google-explicit-constructor): reads like a null pointer
  Handle(T* object) { Set(object); }  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : HandleBase(other) {}  // NOLINT(google-explicit-constructor)

  // The object, or null once it is destroyed.
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }  // NOLINT(google-explicit-constructor): reads like a pointer
  explicit operator bool() const { return GetObject() != nullptr; }
};
