// Static fields of a class as a table, which stands in for reading them by reflection: the text
// constants checked for repeated values, and the fields the property generator reads.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formulas/Attributes.h"

struct StaticField {
  std::string name;                        // the field's name
  std::optional<std::string> text;         // its value when it is a text field, else none
  std::shared_ptr<const CodeGen> codeGen;  // the field's CodeGen mark, or none
};

// Logs "Duplicate value: field {0}, value {1}" for each text field whose value repeats the
// value of an earlier text field.
void ValidateProperties(std::span<const StaticField> fields);

// The game's fixed numbers as the registry and the property generator see them. None is a text
// and none carries CodeGen (the leaderboard identifiers are settings of the build, not fields).
namespace Constants {
std::span<const StaticField> Fields();
void ValidateProperties();
}  // namespace Constants
