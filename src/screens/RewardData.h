// The rewards the chest can grant: a picture and one grant operation per kind (hints, reverts,
// shuffles, each a count). The pool is authored data, read from a JSON list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Sprite;

class RewardData {
 public:
  std::string icon;   // the picture's art name, e.g. "Icon/Hint"
  std::string badge;  // art behind the picture in the chest's list, e.g. "Button/RoundOrange"; optional
  int count = 1;      // how many the reward grants

  virtual ~RewardData() = default;
  // Grants the reward (the stock setters publish their change events).
  virtual void GetBonus() const = 0;
  // The kind's name in the authored list: "Hint", "Revert" or "Shuffle".
  virtual const char* Kind() const = 0;

  // The picture from the running engine's art, or null (no back-end, or an unknown name).
  const Sprite* Icon() const;
  const Sprite* Badge() const;

  // The pool from JSON text: a list of {"kind", "count", "icon", "badge"}. Entries that cannot be read are
  // skipped with one warning line each; text that is not a list is an error (one line) and an
  // empty pool.
  static std::vector<std::shared_ptr<const RewardData>> ParsePool(std::string_view json);
  // ParsePool of a file; a file that cannot be read is an error (one line) and an empty pool.
  static std::vector<std::shared_ptr<const RewardData>> LoadPool(const std::string& path);
};

class HintRewardData final : public RewardData {
 public:
  void GetBonus() const override;
  const char* Kind() const override { return "Hint"; }
};

class RevertRewardData final : public RewardData {
 public:
  void GetBonus() const override;
  const char* Kind() const override { return "Revert"; }
};

class ShuffleRewardData final : public RewardData {
 public:
  void GetBonus() const override;
  const char* Kind() const override { return "Shuffle"; }
};
