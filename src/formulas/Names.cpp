// The formula names as a field table, so a repeated name is caught like any repeated constant.
#include "formulas/Names.h"

#include <string>
#include <vector>

std::span<const StaticField> Names::Fields() {
  static const std::vector<StaticField> fields = {
      {"TotalHealing", std::string(TotalHealing), nullptr},
      {"ShieldTime", std::string(ShieldTime), nullptr},
      {"ArrowAttackDamage", std::string(ArrowAttackDamage), nullptr},
      {"FreezeTime", std::string(FreezeTime), nullptr},
  };
  return fields;
}

void Names::ValidateProperties() { ::ValidateProperties(Fields()); }
