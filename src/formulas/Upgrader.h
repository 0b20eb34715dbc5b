// A levelled upgrade with a cost curve: its level lives in the preference store under its own
// key, each next level has a price, and every level change is announced.
#pragma once

#include <cstdint>
#include <string>

#include "formulas/ParameterEvent.h"
#include "persistence/SecuredDouble.h"
#include "persistence/SecuredInt.h"

// Levels run from 0 to maxLevel. Level arithmetic is done in 64 bits and costs in doubles, so a
// large count of levels neither wraps nor overflows; a level outside 0 ... maxLevel found in the
// store (edited by hand, or written under another maxLevel) reads as the nearest end of that
// range, with one warning.
class Upgrader {
 public:
  using UpgradedEvent = ParameterEvent<Upgrader&>;

  virtual ~Upgrader() = default;

  std::string id;            // the preference key the level is stored under
  int32_t maxLevel = 3000;   // highest level
  UpgradedEvent OnUpgraded;  // raised after every level change; a copy starts with no listeners

  int32_t CurrentLevel() const { return currentLevel(); }
  // CurrentLevel + 1, or -1 at maxLevel.
  int32_t NextLevel() const;
  bool MaxUpgraded() const { return CurrentLevel() == maxLevel; }
  virtual int32_t MaxAllowedLevel() const { return 2147483647; }

  // The price of reaching level n.
  virtual SecuredDouble GetCost(int32_t n) const = 0;
  // The price of the next level, or 0 at maxLevel.
  SecuredDouble GetCost() const;
  // The price of the next total levels, stopping at maxLevel; 0 when there are none.
  virtual SecuredDouble GetTotalCost(int32_t total) const;
  // How many next levels, taken in order, money pays for in total (a sum equal to money pays).
  virtual int32_t GetMaxLevelsCanUpgrade(SecuredDouble money) const;
  bool CanUpgrade(SecuredDouble money, int32_t totalLevels) const;
  // One level up (below maxLevel): stores it, raises OnUpgraded, answers the new level's price.
  // At maxLevel: 0, and nothing changes.
  virtual SecuredDouble Upgrade();
  // total levels up, stopping at maxLevel: stores the level, raises OnUpgraded, answers the price
  // of the levels gained. It does not check money (callers ask CanUpgrade first). A total of 0 or
  // less is refused with one line and answers 0.
  virtual SecuredDouble Upgrade(int32_t total);
  // Back to level 0; raises OnUpgraded.
  virtual void Reset();

 protected:
  // The stored level (0 when absent), clamped into 0 ... maxLevel.
  SecuredInt currentLevel() const;
  void SetCurrentLevel(SecuredInt level);

 private:
  int32_t Clamped(int64_t level) const;

  mutable int32_t warnedStored = 0;  // the out-of-range stored level last warned about
  mutable bool warnedOnce = false;   // warnedStored holds a level
};

// The geometric curve: level n costs baseCost x rate^(n - 1).
class BaseUpgrade : public Upgrader {
 public:
  SecuredDouble baseCost = 1.0;  // price of level 1
  SecuredDouble rate = 1.078;    // each level costs this much times the one before

  SecuredDouble GetCost(int32_t n) const override { return baseCost * rate.Pow(static_cast<double>(n) - 1); }
  using Upgrader::GetCost;
};
