// The authored list of player skills ("Upgrader/UpgraderResource"), loaded on first use and kept;
// it wakes, activates and deactivates every skill together, in list order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "formulas/PlayerUpgrader.h"

// A releasable plain singleton: Instance() is the list from the asset folder, loaded on first
// use; after ReleaseInstance() the next Instance() reads the asset again.
class UpgraderResource final : public SingletonReleasable<UpgraderResource> {
 public:
  static constexpr std::string_view ResourcePath = "Upgrader/UpgraderResource";

  std::vector<std::unique_ptr<PlayerUpgrader>> PlayerUpgraders;  // the skills, in authored order

  // The list from the asset folder's ResourcePath.json (Instance() builds it from this).
  static UpgraderResource Build();

  // Every skill's Wakeup. A key that is empty or repeats an earlier skill's key is one line.
  void Wakeup();
  void OnActivate();
  void OnDeactivate();

  // The skills of a JSON text: {"PlayerUpgraders": [{"type": "HealingUpgrader", "stringKey": ...,
  // "parameterName": ..., "priceToUse": 200, "baseValue": 10, "Upgrader": {"maxLevel": 3000,
  // "baseCost": 100, "rate": 1.078}}, ...]}. A text that is not such a list gives no skills and an
  // entry of an unknown type or a mistyped member is skipped, each with one error line.
  static UpgraderResource Parse(std::string_view text);
  // Parse of the file; a file that cannot be read gives no skills, with one error line.
  static UpgraderResource Load(const std::string& path);
};
