// RateMePopup: the two answers, their analytics and the rating timer.
#include "screens/RateMePopup.h"

#include <memory>

#include "analytics/Analytics.h"
#include "core/Debug.h"
#include "persistence/Settings.h"
#include "persistence/TimeCountDown.h"
#include "screens/NotificationPopup.h"
#include "screens/PlayLink.h"

using Zelto::Settings;

namespace {

constexpr const char* RateTimerKey = "TIME_COUNT_RATE";  // the level flow's rating timer
constexpr int32_t RatePeriod = 86400;                    // one day, seconds

}  // namespace

std::string RateMePopup::ShowReason() {
  return Debug::Format("after_{0}_level", {std::to_string(Settings::CurrentLevel())});
}

void RateMePopup::LogRateUs(int result) {
  Analytics::LogEvent("rate_us", {{"show_reason", ShowReason()}, {"rate_result", static_cast<int32_t>(result)}});
}

void RateMePopup::Rate() {
  storeUnreachable = !Settings::Rate();  // the store page, then Rated for good
  // A rating that did not happen is not reported as one: with no store page there is no 5 to send
  // (the store's own line says why, and the notice tells the player).
  if (!storeUnreachable) LogRateUs(RateResult);
  OnCloseButtonClicked();
}

void RateMePopup::Dismiss() {
  // One popup at a time: the notice opens once this one has left the stack.
  const bool tell = storeUnreachable;
  storeUnreachable = false;
  SlideOutFrame::Dismiss();
  if (tell) NotificationPopup::Tell(Texts::Get(NoStoreTitle), Texts::Get(NoStoreText));
}

bool RateMePopup::RateOrSaySo() {
  if (Settings::Rate()) return true;
  NotificationPopup::Tell(Texts::Get(NoStoreTitle), Texts::Get(NoStoreText));
  return false;
}

void RateMePopup::OnClose() {
  OnCloseButtonClicked();
  LogRateUs(CloseResult);
  if (TimeCountDown* timer = PlayLink::Current().RateTimer()) {
    timer->Reset();
  } else {
    // The timer keeps nothing in memory: one of the same name restarts the same stored period.
    TimeCountDown(RateTimerKey, RatePeriod, true).Reset();
  }
}
