// An authoring aid: writes the bound-property declarations a registry needs for the text
// constants marked CodeGen, and logs them for pasting into the registry.
#pragma once

#include <span>
#include <string>

#include "formulas/StaticFields.h"

class PropertyGenerator {
 public:
  // For each field with CodeGen, one declaration typed IParameter (IsParameter) or
  // AbstractEvaluator; logs "Code = \n" followed by them and answers the same text.
  static std::string Process(std::span<const StaticField> fields = Constants::Fields());
};
