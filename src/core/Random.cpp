// Seeding of the global random source: splitmix64 spreads one seed over the state.
#include "core/Random.h"

#include <random>

void Random::InitState(uint64_t seed) {
  uint64_t z = seed + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  state = RandomState{};
  state.counter = z ^ (z >> 31);
}

RandomState Random::EntropyState() {
  std::random_device device;
  RandomState s;
  s.counter = (static_cast<uint64_t>(device()) << 32) ^ device();
  return s;
}
