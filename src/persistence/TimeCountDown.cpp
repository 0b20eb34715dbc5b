// The countdown's stored start and its arithmetic on the injectable local clock.
#include "persistence/TimeCountDown.h"

#include <cmath>
#include <cstdio>

#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"

TimeCountDown::TimeCountDown(std::string key_, int32_t secondsLimit_, bool doneFirstTime_)
    : key(std::move(key_)), secondsLimit(secondsLimit_), doneFirstTime(doneFirstTime_) {
  CreateIfMissing();
}

void TimeCountDown::CreateKey(std::string newKey) {
  key = std::move(newKey);
  CreateIfMissing();
}

void TimeCountDown::CreateIfMissing() {
  if (!HasKey()) SetFirstDay(StartOfNewTimer());
}

DateTime TimeCountDown::StartOfNewTimer() const {
  const DateTime now = Now();
  return doneFirstTime ? now.AddSeconds(-static_cast<double>(secondsLimit)) : now;
}

bool TimeCountDown::HasKey() const { return IPlayerPrefs::HasKey(TimeKey()); }

DateTime TimeCountDown::FirstDay() const {
  const std::string text = IPlayerPrefs::GetString(TimeKey());
  if (text.empty()) return Now();
  if (const auto parsed = DateTime::ParseRoundTrip(text)) return *parsed;
  Debug::LogWarning(
      Debug::Format("TimeCountDown: the start stored under '{0}' is not a date-time; read as now", {TimeKey()}));
  return Now();
}

void TimeCountDown::SetFirstDay(const DateTime& value) {
  IPlayerPrefs::SetString(TimeKey(), value.ToRoundTripString());
}

double TimeCountDown::TimeOffset() const { return (Now() - FirstDay()).TotalSeconds(); }

TimeSpan TimeCountDown::CountdownLoop() const {
  // A period of no length has no cycle to be inside of.
  const double r = secondsLimit > 0 ? std::trunc(std::fmod(TimeOffset(), static_cast<double>(secondsLimit))) : 0.0;
  return TimeSpan::FromTicks((static_cast<int64_t>(secondsLimit) - static_cast<int64_t>(r)) * ticks);
}

std::string TimeCountDown::TimeShow() const {
  const TimeSpan left = Countdown();
  char buffer[64];
  if (left.TotalSeconds() < 3600) {
    std::snprintf(buffer, sizeof buffer, "%d:%02d", left.Minutes(), left.Seconds());
  } else {
    std::snprintf(buffer, sizeof buffer, "%02lld:%02d:%02d", static_cast<long long>(left.ticks / (3600 * ticks)),
                  left.Minutes(), left.Seconds());
  }
  return buffer;
}

void TimeCountDown::Clear() { SetFirstDay(StartOfNewTimer()); }
