// RateMePopup: the two answers, their analytics and the rating timer.
#include "screens/RateMePopup.h"

#include <memory>

#include "analytics/Analytics.h"
#include "core/Debug.h"
#include "persistence/Settings.h"
#include "persistence/TimeCountDown.h"
#include "screens/PlayLink.h"

using Zelto::Settings;

namespace {

constexpr const char* kRateTimer = "TIME_COUNT_RATE";  // the level flow's rating timer
constexpr int32_t kRatePeriod = 86400;                 // one day, seconds

}  // namespace

std::string RateMePopup::ShowReason() {
  return Debug::Format("after_{0}_level", {std::to_string(Settings::CurrentLevel())});
}

void RateMePopup::LogRateUs(int result) {
  Analytics::LogEvent("rate_us", {{"show_reason", ShowReason()}, {"rate_result", static_cast<int32_t>(result)}});
}

void RateMePopup::Rate() {
  Settings::Rate();  // the store page, then Rated for good
  LogRateUs(RateResult);
  OnCloseButtonClicked();
}

void RateMePopup::OnClose() {
  OnCloseButtonClicked();
  LogRateUs(CloseResult);
  if (TimeCountDown* timer = PlayLink::Current().RateTimer()) {
    timer->Reset();
  } else {
    // The timer keeps nothing in memory: one of the same name restarts the same stored period.
    TimeCountDown(kRateTimer, kRatePeriod, true).Reset();
  }
}
