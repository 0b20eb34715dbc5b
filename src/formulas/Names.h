// The names of the registry's four formulas, which the upgraders feed and bound properties name.
#pragma once

#include <span>
#include <string_view>

#include "formulas/StaticFields.h"

struct Names {
  static constexpr std::string_view TotalHealing = "TotalHealing";
  static constexpr std::string_view ShieldTime = "ShieldTime";
  static constexpr std::string_view ArrowAttackDamage = "ArrowAttackDamage";
  static constexpr std::string_view FreezeTime = "FreezeTime";

  // The four as a field table, in declaration order.
  static std::span<const StaticField> Fields();
  // Logs each name that repeats an earlier one.
  static void ValidateProperties();
};
