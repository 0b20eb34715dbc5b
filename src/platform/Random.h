// The engine's one global random source: integers uniform from [a, b) and floats.
// The game never seeds it (it starts from the system's entropy); tests and tools call InitState.
#pragma once

#include <array>
#include <cstdint>

class Random {
 public:
  // Restarts the sequence from a seed, so every later draw is reproducible.
  static void InitState(uint64_t seed);

  // A uniform integer from [minInclusive, maxExclusive). An empty range draws nothing and
  // answers minInclusive.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-shift: unbiased, and a division only on the rare rejection path.
    uint64_t m = static_cast<uint64_t>(Next()) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
      const uint32_t threshold = static_cast<uint32_t>(-n) % n;
      while (low < threshold) {
        m = static_cast<uint64_t>(Next()) * n;
        low = static_cast<uint32_t>(m);
      }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
  }

  // A uniform float from [0, 1).
  static float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

  // A uniform float from [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
  }

  // The next raw 32 bits (xoshiro128**).
  static uint32_t Next() {
    const uint32_t result = Rotl(state[1] * 5u, 7) * 9u;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
  }

 private:
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  // Four words from the system's entropy, taken once at start-up.
  static std::array<uint32_t, 4> EntropyState();

  static inline std::array<uint32_t, 4> state = EntropyState();
};
