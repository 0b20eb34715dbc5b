// Levels and prices of an upgrade; the level is read from the store at every use, never cached.
#include "formulas/Upgrader.h"

#include <algorithm>

#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"

int32_t Upgrader::Clamped(int64_t level) const {
  return static_cast<int32_t>(std::clamp<int64_t>(level, 0, std::max<int64_t>(maxLevel, 0)));
}

SecuredInt Upgrader::currentLevel() const {
  const int32_t stored = IPlayerPrefs::GetInt(id, 0);
  const int32_t level = Clamped(stored);
  if (level != stored && (!warnedOnce || warnedStored != stored)) {
    warnedOnce = true;
    warnedStored = stored;
    Debug::LogWarning(Debug::Format("Upgrader {0}: stored level {1} is outside 0 to {2}; it counts as {3}",
                                    {id, std::to_string(stored), std::to_string(maxLevel), std::to_string(level)}));
  }
  return SecuredInt::Masked(level);
}

void Upgrader::SetCurrentLevel(SecuredInt level) { IPlayerPrefs::SetInt(id, level.Value()); }

int32_t Upgrader::NextLevel() const {
  const int32_t level = CurrentLevel();
  return level == maxLevel ? -1 : level + 1;
}

SecuredDouble Upgrader::GetCost() const {
  const int32_t level = CurrentLevel();
  return level < maxLevel ? GetCost(level + 1) : SecuredDouble(0.0);
}

SecuredDouble Upgrader::GetTotalCost(int32_t total) const {
  const int64_t first = static_cast<int64_t>(CurrentLevel()) + 1;
  const int64_t last = std::min<int64_t>(maxLevel, first - 1 + total);
  SecuredDouble sum = 0.0;
  for (int64_t i = first; i <= last; ++i) sum = sum + GetCost(static_cast<int32_t>(i));
  return sum;
}

int32_t Upgrader::GetMaxLevelsCanUpgrade(SecuredDouble money) const {
  const int64_t first = static_cast<int64_t>(CurrentLevel()) + 1;
  if (maxLevel < first) return 0;
  int64_t count = 0;
  SecuredDouble sum = 0.0;
  do {
    sum = sum + GetCost(static_cast<int32_t>(first + count));
    if (sum > money) break;
    ++count;
  } while (first + count <= maxLevel);
  return static_cast<int32_t>(count);
}

bool Upgrader::CanUpgrade(SecuredDouble money, int32_t totalLevels) const {
  return CurrentLevel() < maxLevel && money >= GetTotalCost(totalLevels);
}

SecuredDouble Upgrader::Upgrade() {
  const int32_t level = CurrentLevel();
  if (level >= maxLevel) return 0.0;
  SetCurrentLevel(SecuredInt::Masked(level + 1));
  OnUpgraded.Raise(*this);
  return GetCost(level + 1);
}

SecuredDouble Upgrader::Upgrade(int32_t total) {
  if (total <= 0) {
    Debug::LogError(Debug::Format("Upgrader {0}: cannot upgrade by {1} levels", {id, std::to_string(total)}));
    return 0.0;
  }
  const SecuredDouble cost = GetTotalCost(total);
  SetCurrentLevel(SecuredInt::Masked(Clamped(static_cast<int64_t>(CurrentLevel()) + total)));
  OnUpgraded.Raise(*this);
  return cost;
}

void Upgrader::Reset() {
  SetCurrentLevel(SecuredInt::Masked(0));
  OnUpgraded.Raise(*this);
}
