// The calendar's periods on the injectable local clock, its stored start and claims, and the
// reader of the authored calendar.
#include "rewards/DailyRewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace {

constexpr int64_t TicksPerDay = 86400 * TimeSpan::TicksPerSecond;

}  // namespace

void DailyRewards::OnLookup() {
  if (!initialized) {
    Initialize();
  } else if (RewardCount() > 0 && DayOffset() >= RewardCount()) {
    // A game left running (or sent to the background) past the last reward's period starts the
    // next cycle when it next looks, as a new start would.
    StartOver();
  }
}

DateTime DailyRewards::FirstDay() const {
  const std::string text = IPlayerPrefs::GetString(FIRST_DAY);
  if (text.empty()) return Now();
  if (const std::optional<DateTime> parsed = DateTime::ParseRoundTrip(text)) return *parsed;
  Debug::LogWarning("DailyRewards: the stored FIRST_DAY is not a date-time; the calendar starts a new cycle now");
  const DateTime now = Now();
  IPlayerPrefs::SetString(FIRST_DAY, now.ToRoundTripString());
  return now;
}

void DailyRewards::SetFirstDay(const DateTime& value) { IPlayerPrefs::SetString(FIRST_DAY, value.ToRoundTripString()); }

int DailyRewards::DayOffset() const {
  const DateTime now = Now();
  const double hours = (now - FirstDay()).TotalHours();
  // A start stored by a clock thousands of years off still gives a number, not overflow.
  const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
  const auto whole = static_cast<int32_t>(std::clamp(std::trunc(hours), -limit, limit));
  return whole / 24;
}

TimeSpan DailyRewards::TimeOffset() const {
  const DateTime now = Now();
  const TimeSpan elapsed = now - FirstDay();
  return TimeSpan{TicksPerDay - (elapsed.ticks - static_cast<int64_t>(DayOffset()) * TicksPerDay)};
}

DateTime DailyRewards::PeriodStart() const {
  return FirstDay().Add(TimeSpan{static_cast<int64_t>(DayOffset()) * TicksPerDay});
}

DailyReward* DailyRewards::ActiveReward() const {
  const int day = DayOffset();
  if (day < 0 || day >= RewardCount()) return nullptr;
  DailyReward* reward = dailyRewards[static_cast<size_t>(day)].get();
  return reward != nullptr && !reward->GotReward() ? reward : nullptr;
}

void DailyRewards::Initialize() {
  initialized = true;
  IPlayerPrefs::Transaction start;
  if (!IPlayerPrefs::HasKey(FIRST_DAY)) SetFirstDay(Now());
  for (size_t i = 0; i < dailyRewards.size(); ++i) dailyRewards[i]->Initialize(this, static_cast<int>(i));
  // The last reward keeps its whole period: the cycle ends only once that period is over, and
  // the new cycle's start is stored at once so every later read agrees on it.
  if (DayOffset() >= RewardCount()) StartOver();
}

void DailyRewards::StartOver() {
  IPlayerPrefs::Transaction cycle;
  Reset();
  SetFirstDay(Now());
}

void DailyRewards::Reset() {
  IPlayerPrefs::Transaction reset;
  IPlayerPrefs::DeleteKey(FIRST_DAY);
  for (const auto& reward : dailyRewards) reward->Reset();
}

std::shared_ptr<DailyRewards> DailyRewards::Parse(std::string_view json) {
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  const nlohmann::json* list = root.is_object() && root.contains("dailyRewards") ? &root["dailyRewards"] : nullptr;
  if (list == nullptr || !list->is_array()) {
    Debug::LogError(
        "DailyRewards: the calendar is not an object with a \"dailyRewards\" list; there is no daily reward");
    return nullptr;
  }
  auto calendar = std::make_shared<DailyRewards>();
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const auto text = [&entry](const char* name) {
      return entry.contains(name) && entry[name].is_string() ? entry[name].get<std::string>() : std::string();
    };
    const auto amount = [&entry](const char* name) -> int64_t {
      return entry.contains(name) && entry[name].is_number_integer() ? entry[name].get<int64_t>() : 0;
    };
    std::shared_ptr<DailyReward> reward;
    const std::string kind = entry.is_object() ? text("kind") : std::string();
    if (kind == "Coin" && amount("coin") > 0 && amount("coin") <= 100000) {
      auto coins = std::make_shared<CoinDailyReward>();
      coins->coin = static_cast<int32_t>(amount("coin"));
      reward = coins;
    } else if (kind == "Booster" && (text("stock") == "Hint" || text("stock") == "Revert") && amount("count") > 0 &&
               amount("count") <= 1000) {
      auto boosters = std::make_shared<BoosterDailyReward>();
      boosters->stock = text("stock") == "Hint" ? BoosterDailyReward::Stock::Hint : BoosterDailyReward::Stock::Revert;
      boosters->count = static_cast<int32_t>(amount("count"));
      reward = boosters;
    }
    if (reward == nullptr) {
      Debug::LogWarning(Debug::Format(
          "DailyRewards: entry {0} is not a reward (kind Coin with a coin amount, or Booster with stock Hint or "
          "Revert and a count); skipped",
          {std::to_string(i)}));
      continue;
    }
    reward->id = text("id");
    reward->sprite = text("sprite");
    reward->description = text("description");
    calendar->dailyRewards.push_back(std::move(reward));
  }
  return calendar;
}

std::shared_ptr<DailyRewards> DailyRewards::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("DailyRewards: cannot read " + path + "; there is no daily reward");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // A damaged file (empty, cut short, overwritten) is not JSON at all: say which file, once.
  if (!nlohmann::json::accept(body)) {
    Debug::LogError("DailyRewards: " + path + " is damaged (not JSON); there is no daily reward");
    return nullptr;
  }
  return Parse(body);
}

void DailyRewards::RegisterAsset() {
  Resources::RegisterAsset<DailyRewards>(AssetName, [] { return Load(AssetPath("DailyRewards.json")); });
}

std::string TimeSpanText(TimeSpan span) {
  const bool negative = span.ticks < 0;
  // The magnitude as unsigned, so the most negative span has one too.
  const uint64_t ticks = negative ? 0 - static_cast<uint64_t>(span.ticks) : static_cast<uint64_t>(span.ticks);
  const uint64_t perSecond = TimeSpan::TicksPerSecond;
  const uint64_t days = ticks / (86400 * perSecond);
  const unsigned hours = static_cast<unsigned>(ticks / (3600 * perSecond) % 24);
  const unsigned minutes = static_cast<unsigned>(ticks / (60 * perSecond) % 60);
  const unsigned seconds = static_cast<unsigned>(ticks / perSecond % 60);
  const unsigned fraction = static_cast<unsigned>(ticks % perSecond);
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
  if (days > 0)
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "%llu.",
                       static_cast<unsigned long long>(days));
  n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "%02u:%02u:%02u", hours, minutes, seconds);
  if (fraction != 0) std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%07u", fraction);
  return buffer;
}
