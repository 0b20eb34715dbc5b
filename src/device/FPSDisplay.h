// The frame-time overlay: the smoothed real frame time and the frame rate it makes, in a line at
// the top-left corner. It draws every frame while enabled, so it stays disabled unless asked for.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"

class FPSDisplay final : public Component {
 public:
  FPSDisplay() { wantsGUI = true; }
  FPSDisplay(const FPSDisplay& other) = default;

  float deltaTime = 0;  // smoothed real frame time, seconds; 0 until the first frame has been timed

  static constexpr float Smoothing = 0.1f;  // share of each new frame time in the smoothed one
  static constexpr Color TextColor{0, 0, 0.5f, 1};

  // "{0:0.0} ms ({1:0.} fps)" for a smoothed frame time; empty while it has no value yet.
  static std::string Text(float deltaTime);

 protected:
  void Update() override;
  void OnGUI() override;
};
