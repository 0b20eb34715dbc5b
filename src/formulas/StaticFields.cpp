// Repeated text constants, and the game's numbers as a field table.
#include "formulas/StaticFields.h"

#include <unordered_set>

#include "core/Debug.h"

void ValidateProperties(std::span<const StaticField> fields) {
  std::unordered_set<std::string> seen;
  for (const StaticField& field : fields) {
    if (!field.text) continue;
    if (!seen.insert(*field.text).second) {
      Debug::LogError(Debug::Format("Duplicate value: field {0}, value {1}", {field.name, *field.text}));
    }
  }
}

namespace Constants {

std::span<const StaticField> Fields() {
  static const std::vector<StaticField> fields = {
      {"CoinFree", std::nullopt, nullptr},      {"DeleteCost", std::nullopt, nullptr},
      {"RevertCost", std::nullopt, nullptr},    {"WinBonus", std::nullopt, nullptr},
      {"WinBonus2", std::nullopt, nullptr},     {"WinBonus1", std::nullopt, nullptr},
      {"RotationCost", std::nullopt, nullptr},  {"WatchVideoMax", std::nullopt, nullptr},
      {"TimeShowPopup", std::nullopt, nullptr},
  };
  return fields;
}

void ValidateProperties() { ::ValidateProperties(Fields()); }

}  // namespace Constants
