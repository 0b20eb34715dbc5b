// One reward of the daily calendar and its kinds: coins, or a booster stock. A reward can be
// claimed only during its own 24-hour period of the calendar, and only once per cycle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DailyRewards;
struct Sprite;

class DailyReward {
 public:
  static constexpr const char* DAILY_REWARD = "DAILY_REWARD";  // prefix of the claimed flag's key
  // The stock a claim fills: coins are the Shuffle stock.
  enum class Keeper { Shuffle, Hint, Revert };

  std::string id;                        // authored identifier; nothing reads it
  std::string sprite;                    // the picture's art name, e.g. "UI/Coin"
  std::string description;               // authored text, e.g. "2 coins"
  int Index = 0;                         // position in the calendar, 0-based; set by Initialize
  DailyRewards* dailyRewards = nullptr;  // the owning calendar; set by Initialize

  virtual ~DailyReward() = default;

  virtual std::string Description() const { return description; }
  virtual void Initialize(DailyRewards* owner, int index);
  // Claims the reward when it is Active: the claimed flag and the payout are written together.
  // Answers true when it claimed; anything else changes nothing.
  virtual bool Get();
  // The kind's payout; Get calls it inside the claim.
  virtual void GetReward() = 0;
  // The amount the row shows (coins, or boosters of the stock).
  virtual int32_t Amount() const = 0;
  // The stock the payout goes into, where the claimed prize flies.
  virtual Keeper KeptIn() const = 0;

  // Forgets the claim of this cycle.
  void Reset();

  // "DAILY_REWARD" followed by Index ("DAILY_REWARD0" for the first reward).
  std::string Key() const;
  // The stored flag under Key equals 1.
  bool GotReward() const;
  void SetGotReward(bool value);
  // This is the calendar's ActiveReward: not claimed, and the current period is this reward's.
  bool Active() const;
  // Not claimed, and its period has passed: the day was missed.
  bool Missed() const;

  // The picture from the running engine's art, or null.
  const Sprite* Picture() const;

  // An int preference read as a flag (equal to 1) and a flag written as 1 or 0.
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
};

// Coins into the balance (the store's "COIN").
class CoinDailyReward final : public DailyReward {
 public:
  int32_t coin = 0;  // coins the claim credits

  void GetReward() override;
  int32_t Amount() const override { return coin; }
  Keeper KeptIn() const override { return Keeper::Shuffle; }
};

// A booster stock: Hint or Revert.
class BoosterDailyReward final : public DailyReward {
 public:
  enum class Stock { Hint, Revert };

  Stock stock = Stock::Hint;  // the stock the claim adds to
  int32_t count = 1;          // boosters the claim credits

  void GetReward() override;
  int32_t Amount() const override { return count; }
  Keeper KeptIn() const override { return stock == Stock::Hint ? Keeper::Hint : Keeper::Revert; }
};
