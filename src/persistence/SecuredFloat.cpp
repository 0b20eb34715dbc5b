// The masked float's random keys: eight bytes from the global random source.
#include "persistence/SecuredFloat.h"

#include "core/Random.h"

int64_t SecuredFloat::RandomKey() {
  uint64_t k = 0;
  for (int i = 0; i < 8; ++i) {
    const uint64_t byte = static_cast<uint64_t>(Random::Value() * 255.0f);
    k += byte << (8 * i);
  }
  return static_cast<int64_t>(k);
}
