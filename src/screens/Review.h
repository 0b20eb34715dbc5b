// The star row of the win screen: the level's stars light up one by one, the newly earned ones
// then fly from the row into the reward chest, and the last star starts the coin count-up.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Transform;
namespace UI {
class Image;
}

class Review final : public Component {
 public:
  static constexpr float FadeTime = 1;           // seconds a star takes to light up
  static constexpr float FlightInterval = 0.2f;  // seconds between two star flights
  static constexpr int FlightOrder = 9999;       // canvas order of a flying star
  static constexpr float RestScale = 0.35f;      // the chest's scale after each bump

  std::vector<Handle<UI::Image>> stars;  // the star slots, left to right, at least 3; they start transparent
  float delay = 0.5f;                    // seconds between two stars lighting up, default 0.5

  Review() = default;
  Review(const Review& other) = default;

  // Flies the newly earned stars into target; step runs on each arrival (Collector.OnStep).
  void StartBonus(Transform* target, std::function<void()> step);

  // The stars stored for the level just won (CurrentLevel - 1), 0 when it has no entry.
  static int StoredStars();

 protected:
  void Start() override;

 private:
  Routine Lighting();
  Routine RunBonus(Handle<Transform> target, std::function<void()> step);
};
