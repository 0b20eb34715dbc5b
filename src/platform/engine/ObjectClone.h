// Bookkeeping shared by the engine's clone and Object's copy constructor: the registry slots set
// aside for the components of a hierarchy being cloned, so handles can be redirected before the
// copies exist.
#pragma once

#include <cstdint>
#include <unordered_map>

class Object;

struct CloneSlots {
  static inline thread_local std::unordered_map<const Object*, uint32_t>* reserved = nullptr;
};
