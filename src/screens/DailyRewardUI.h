// The daily reward calendar's screen: the list of the cycle's rewards with the countdown to the
// next day, over whatever it was opened on. Its content comes with its template. A claim closes
// it: the prize flies from its row to the button whose stock it fills.
#pragma once

#include "platform/Vector.h"
#include "screen_stack/MonoFrame.h"

class Transform;
struct Sprite;

class DailyRewardUI final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "DailyRewardUI";
  static constexpr float CloseDelay = 0.45f;  // real seconds the claimed row's tick shows before the calendar goes
  static constexpr int FlightOrder = 1016;    // canvas order of a flying prize: over every screen
  static constexpr int MaxFlying = 5;         // icons of one prize in flight at most

  DailyRewardUI() = default;
  DailyRewardUI(const DailyRewardUI& other) = default;

  // A reward was claimed: after CloseDelay, count icons (at most MaxFlying) fly from the picture
  // from to the stock's button keeper and the calendar closes. keeper null (no gameplay screen)
  // closes it without a flight. A second claim while one is under way changes nothing.
  void Collected(const Transform* from, const Transform* keeper, const Sprite* icon, int count);
  // A claim is under way: the calendar is about to close.
  bool Closing() const { return closing; }

 private:
  Routine CloseAfterClaim(Vector3 from, Vector3 keeper, bool fly, const Sprite* icon, int count);

  bool closing = false;  // a claim started the closing
};
