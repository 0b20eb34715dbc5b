// The member a registry declares for each bound property, with the binding it carries.
#include "formulas/PropertyGenerator.h"

#include "core/Debug.h"

std::string PropertyGenerator::Process(std::span<const StaticField> fields) {
  std::string code;
  for (const StaticField& field : fields) {
    if (field.codeGen == nullptr) continue;
    const std::string type = field.codeGen->IsParameter ? "IParameter" : "AbstractEvaluator";
    code += Debug::Format("std::shared_ptr<{1}> {0};  // AutoBindAttribute(Constants::{0})\n", {field.name, type});
  }
  Debug::Log("Code = \n" + code);
  return code;
}
