// A self-running pop: the object swells with an overshoot, the board camera shakes, the object
// shrinks away and is gone two seconds after it started.
#pragma once

#include "platform/engine/Component.h"

class DestroyObject final : public Component {
 public:
  static constexpr float PopScale = 0.8f;
  static constexpr float PopSeconds = 0.3f;
  static constexpr float ShakeAt = 0.9f;  // seconds from the start
  static constexpr float ShakeOffset = 15;
  static constexpr float ShrinkAt = 1.0f;
  static constexpr float ShrinkSeconds = 0.5f;
  static constexpr float GoneAt = 2.0f;

  DestroyObject() = default;
  DestroyObject(const DestroyObject& other) = default;

 protected:
  void Start() override;

 private:
  Routine Timeline();
};
