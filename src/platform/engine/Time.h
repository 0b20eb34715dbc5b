// Frame timing as game code reads it: scaled and real frame time, time scale, frame count.
// The engine writes these once per frame before anything else runs.
#pragma once

#include <cstdint>
#include <limits>

struct Time {
  static inline float deltaTime = 0;                   // scaled seconds of this frame (unscaled x timeScale, capped)
  static inline float unscaledDeltaTime = 0;           // real seconds of this frame
  static inline float timeScale = 1;                   // game-time speed; 0 pauses scaled time, default 1
  static inline double time = 0;                       // scaled seconds since start, at this frame
  static inline double unscaledTime = 0;               // real seconds since start, at this frame
  static inline double realtimeSinceStartup = 0;       // real seconds since start (same clock as unscaledTime)
  static inline int64_t frameCount = 0;                // frames begun so far; the first frame is 1
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's scaled time, default 1/3 s

  // Real seconds until game time reaches gameTime at the present time scale; infinite while game
  // time stands still (a time scale of 0), as such a wait needs no wake-up.
  static double RealSecondsUntil(double gameTime) {
    return timeScale > 0 ? (gameTime - time) / timeScale : std::numeric_limits<double>::infinity();
  }

  // Back to the state before the first frame (a new engine does this).
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = realtimeSinceStartup = 0;
    frameCount = 0;
  }
};

// Tolerance when comparing accumulated times: 30 frames of 1/60 s count as 0.5 s.
inline constexpr double TimeEpsilon = 1e-6;
