// The rating prompt the win screen opens now and then: rate the game in the store, or close it and
// be asked again no sooner than a day later.
#pragma once

#include <string>

#include "screen_stack/SlideOutFrame.h"
#include "screens/Texts.h"

class RateMePopup : public SlideOutFrame {
 public:
  static constexpr const char* ClassName = "RateMePopup";
  static constexpr int RateResult = 5;   // "rate_result" when the player chose to rate
  static constexpr int CloseResult = 0;  // "rate_result" when the popup was closed
  // What the notice says when the store page could not be opened.
  static constexpr Texts::Id NoStoreTitle = Texts::RateNoStoreTitle;
  static constexpr Texts::Id NoStoreText = Texts::RateNoStore;

  RateMePopup() = default;
  RateMePopup(const RateMePopup& other) = default;

  // Bound to the rate button: the store page opens and the game counts as rated for good, "rate_us"
  // with 5, closed. When the page could not be opened nothing is marked rated or sent, and once
  // the popup has gone a notice says so.
  void Rate();
  // Bound to the close button: closed, "rate_us" with 0, the rating timer starts a new period.
  void OnClose();

  // "after_{0}_level" with the current level.
  static std::string ShowReason();

  // The store page for the other screens' rate buttons: true when it opened; otherwise a notice
  // on the stack says it could not (RATED stays unset).
  static bool RateOrSaySo();

  // The base dismiss, then the notice when Rate found nowhere to go.
  void Dismiss() override;

 private:
  static void LogRateUs(int result);

  bool storeUnreachable = false;  // Rate could not open the store page: say so once closed
};
