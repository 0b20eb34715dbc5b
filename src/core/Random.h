// The engine's one global random source: integers uniform from [a, b) and floats.
// The game never seeds it (it starts from the system's entropy); tests and tools call InitState.
#pragma once

#include <cstdint>

// The generator itself (wyrand: a 64-bit counter through a multiply-fold mixer) as a plain value.
// Its state moves by one addition per 64-bit word, and each word is handed out as two 32-bit
// draws, low half first. A word depends only on its counter value (Mix), so the level generator
// takes whole words for its cells straight from the counter, four cells to a word, dropping any
// spare half, and the words of a row of cells overlap in the processor: it tries thousands of
// boards per level. The global source holds one; a hot loop may take a copy with
// Random::GetState, draw from it and hand it back with Random::SetState, so the state stays in
// registers. The draws are the same as drawing from the global source.
struct RandomState {
  __extension__ typedef unsigned __int128 Wide;  // GCC and Clang on every 64-bit target we ship

  uint64_t counter = 0;   // any value is a valid state
  uint32_t spare = 0;     // the high half of the last word, handed out next when hasSpare
  bool hasSpare = false;  // a fresh state has none

  static constexpr uint64_t Step = 0xa0761d6478bd642full;

  // The next raw 32 bits.
  uint32_t Next() {
    if (hasSpare) {
      hasSpare = false;
      return spare;
    }
    counter += Step;
    const uint64_t word = Mix(counter);
    spare = static_cast<uint32_t>(word >> 32);
    hasSpare = true;
    return static_cast<uint32_t>(word);
  }
  // A uniform integer from [minInclusive, maxExclusive). An empty range draws nothing and
  // answers minInclusive.
  int Range(int minInclusive, int maxExclusive) {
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
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

  // The 64-bit word a counter value stands for; Next() hands out the words of the advancing
  // counter, half by half.
  static uint64_t Mix(uint64_t c) {
    const Wide product = static_cast<Wide>(c) * (c ^ 0xe7037ed1a0b428dbull);
    return static_cast<uint64_t>(product >> 64) ^ static_cast<uint64_t>(product);
  }
};

class Random {
 public:
  // Restarts the sequence from a seed, so every later draw is reproducible.
  static void InitState(uint64_t seed);

  static int Range(int minInclusive, int maxExclusive) { return state.Range(minInclusive, maxExclusive); }
  // A uniform float from [0, 1).
  static float Value() { return state.Value(); }
  // A uniform float from [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
  }
  static uint32_t Next() { return state.Next(); }

  static RandomState GetState() { return state; }
  static void SetState(const RandomState& s) { state = s; }

 private:
  // A state from the system's entropy, taken once at start-up.
  static RandomState EntropyState();

  static inline RandomState state = EntropyState();
};
