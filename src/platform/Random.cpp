// Seeding of the global random source: splitmix64 spreads one seed over the whole state.
#include "platform/Random.h"

#include <random>

void Random::InitState(uint64_t seed) {
  for (auto& word : state) {
    seed += 0x9e3779b97f4a7c15ull;
    uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    word = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
  }
  if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;  // the all-zero state never moves
}

std::array<uint32_t, 4> Random::EntropyState() {
  std::random_device device;
  std::array<uint32_t, 4> words{};
  for (auto& word : words) word = device();
  if ((words[0] | words[1] | words[2] | words[3]) == 0) words[0] = 1;
  return words;
}
