// The daily reward calendar: rewards counted in whole 24-hour periods from the moment the cycle
// started; reward i can be claimed during period i only. A cycle starts over once the period of
// its last reward has passed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "platform/engine/SingletonMono.h"
#include "rewards/DailyReward.h"

// An asset singleton: Instance() is the calendar of the running engine, loaded and initialised
// on first use, and started over when a later look finds its last period passed; null (one error
// line per engine) when the asset is missing.
class DailyRewards final : public SingletonAsset<DailyRewards> {
 public:
  static constexpr const char* FIRST_DAY = "FIRST_DAY";  // preference key of the cycle's start
  static constexpr const char* FMT = "O";                // its form: DateTime::ToRoundTripString
  static constexpr const char* AssetName = "DailyRewards";
  static constexpr std::string_view MissingLine =
      "DailyRewards: the asset \"DailyRewards\" is missing; there is no daily reward";

  std::vector<std::shared_ptr<DailyReward>> dailyRewards;  // the rewards in calendar order, authored

  int RewardCount() const { return static_cast<int>(dailyRewards.size()); }
  DateTime Now() const { return Clock::LocalNow(); }
  // The stored start; Now when none is stored. A stored text that is not a date-time is
  // replaced by Now (one warning), so the calendar goes on from a fresh cycle.
  DateTime FirstDay() const;
  void SetFirstDay(const DateTime& value);
  // Index of the current 24-hour period: whole hours since FirstDay, divided by 24 (both
  // truncated towards zero). Negative when the clock was set back more than a day.
  int DayOffset() const;
  // Time left until the next period begins: one day less the time already spent in this one.
  TimeSpan TimeOffset() const;
  // The moment the current period began (FirstDay plus DayOffset days).
  DateTime PeriodStart() const;
  // The reward of the current period, when it is still to be claimed; else null. The one rule
  // of which reward may be claimed now (DailyReward::Active asks it).
  DailyReward* ActiveReward() const;

  // Once per run: a first start stores its moment, the rewards learn their places, and a cycle
  // whose last period has passed starts over with a new start stored at once.
  void Initialize();
  bool Initialized() const { return initialized; }
  // Forgets the start and every claim.
  void Reset();
  // A new cycle from now: Reset, and the new start stored at once.
  void StartOver();

  // The calendar from JSON text: {"dailyRewards": [{"kind": "Coin", "coin": 2, "sprite": ...},
  // {"kind": "Booster", "stock": "Hint", "count": 1, ...}, ...]}. Entries that cannot be read are
  // skipped with one warning each; text of another shape is an error (one line) and none.
  static std::shared_ptr<DailyRewards> Parse(std::string_view json);
  // Parse of a file; an unreadable file is an error (one line) and none.
  static std::shared_ptr<DailyRewards> Load(const std::string& path);
  // Registers "DailyRewards" with the resources, read from the asset folder's DailyRewards.json.
  static void RegisterAsset();

 private:
  friend class SingletonAsset<DailyRewards>;
  // Every look: the first initialises the calendar, a later one past the last reward's period
  // starts the next cycle.
  void OnLookup();

  bool initialized = false;  // Initialize has run for this loaded calendar
};

// The standard text of a time span: [-][d.]hh:mm:ss[.fffffff], days only from one day on and
// the seven fraction digits only when the fraction is not zero ("23:59:59", "1.06:00:00").
std::string TimeSpanText(TimeSpan span);
