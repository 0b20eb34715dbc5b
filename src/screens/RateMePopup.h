// The rating prompt the win screen opens now and then: rate the game in the store, or close it and
// be asked again no sooner than a day later.
#pragma once

#include <string>

#include "screen_stack/SlideOutFrame.h"

class RateMePopup : public SlideOutFrame {
 public:
  static constexpr const char* ClassName = "RateMePopup";
  static constexpr int RateResult = 5;   // "rate_result" when the player chose to rate
  static constexpr int CloseResult = 0;  // "rate_result" when the popup was closed

  RateMePopup() = default;
  RateMePopup(const RateMePopup& other) = default;

  // Bound to the rate button: rated for good, the store page opens, "rate_us" with 5, closed.
  void Rate();
  // Bound to the close button: closed, "rate_us" with 0, the rating timer starts a new period.
  void OnClose();

  // "after_{0}_level" with the current level.
  static std::string ShowReason();

 private:
  static void LogRateUs(int result);
};
