// The process-wide member tables, filled by each bindable type's registration.
#include "formulas/Reflection.h"

#include <string>
#include <unordered_map>

namespace {
std::unordered_map<std::type_index, TypeInfo>& Types() {
  static std::unordered_map<std::type_index, TypeInfo> types;
  return types;
}
}  // namespace

TypeInfo& Reflection::Register(std::type_index type, std::string name) {
  // Registering again replaces the table; binders built before keep the members they found.
  TypeInfo& info = Types()[type];
  info = TypeInfo{std::move(name), {}, {}};
  return info;
}

const TypeInfo* Reflection::Find(std::type_index type) {
  const auto it = Types().find(type);
  return it != Types().end() ? &it->second : nullptr;
}

std::string Reflection::TypeName(std::type_index type) {
  if (const TypeInfo* info = Find(type)) return info->name;
  if (type == typeid(double)) return "double";
  if (type == typeid(float)) return "float";
  if (type == typeid(SecuredDouble)) return "SecuredDouble";
  if (type == typeid(std::string)) return "string";
  if (type == typeid(int)) return "int";
  if (type == typeid(bool)) return "bool";
  return type.name();
}

std::shared_ptr<const MemberInfo> Reflection::Member(std::type_index type, std::string_view name) {
  const TypeInfo* info = Find(type);
  if (info == nullptr) return nullptr;
  for (const auto& field : info->fields)
    if (field->name == name) return field;
  for (const auto& property : info->properties)
    if (property->name == name) return property;
  return nullptr;
}
