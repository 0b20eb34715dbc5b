// A member path ("bar.fill") over the reflected members of a type: built once, then used to
// write a value into, or read it from, any object of that type.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Debug.h"
#include "formulas/Reflection.h"

// One step of a path: a field or a property of the type reached so far.
class DataNode {
 public:
  enum class Kind { FIELD = 0, PROPERTY = 1 };

  explicit DataNode(std::shared_ptr<const MemberInfo> member_)
      : kind(member_->isProperty ? Kind::PROPERTY : Kind::FIELD), member(std::move(member_)) {}

  Kind GetKind() const { return kind; }
  const MemberInfo& Member() const { return *member; }
  // "[DataNode: kind = FIELD, type = double]"
  std::string ToString() const;

 private:
  Kind kind;
  std::shared_ptr<const MemberInfo> member;
};

// The path without the value type: nodes, the fault found while building, reading and writing.
class BinderPath {
 public:
  // Looks every name of path up in turn. A name that matches no member gives the fault
  // "Cannot find field or property named \"{0}\" of type {1}"; an empty path "Path is invalid".
  BinderPath(std::type_index type_, std::string path_);

  bool Valid() const { return error.empty(); }
  const std::string& Error() const { return error; }  // why the path cannot be used; "" when it can
  // The last member takes a number (or, with asString, a text).
  bool Accepts(bool asString) const;
  // Writes value into the last member of target (an object of type), walking the others; false
  // with one error line when the path is unusable or a member on the way is a null pointer.
  bool Write(void* target, const MemberValue& value) const;
  // The last member's value; none with one error line when it cannot be read.
  std::optional<MemberValue> Read(const void* target) const;

  std::type_index type;         // the type the path starts from
  std::string path;             // member names separated by "."
  std::vector<DataNode> nodes;  // one per member; empty when the path is unusable

 private:
  void* Walk(void* target) const;  // the object holding the last member, or null
  std::string error;
};

template <class T>
class Binder {
 public:
  Binder(std::type_index type, std::string path) : core(type, std::move(path)) {}

  bool Valid() const { return core.Valid(); }
  const std::string& Error() const { return core.Error(); }
  bool Accepts(bool asString) const { return core.Accepts(asString); }
  const std::vector<DataNode>& Nodes() const { return core.nodes; }
  const std::string& Path() const { return core.path; }
  std::type_index Type() const { return core.type; }

  // Writes value into the path of target, as its text form when asString is set.
  bool Bind(void* target, const T& value, bool asString) const {
    if (asString) return core.Write(target, SecuredDouble(static_cast<double>(value)).ToString());
    return core.Write(target, static_cast<double>(value));
  }
  // The last member's value as T; a text member is read as the number it spells. 0 (with one
  // line) when the path cannot be read or the text is no number.
  T GetValue(const void* target) const;

 private:
  BinderPath core;
};

namespace reflection_detail {
// The number a text spells in full, or none.
std::optional<double> ParseNumber(const std::string& text);
}  // namespace reflection_detail

template <class T>
T Binder<T>::GetValue(const void* target) const {
  const std::optional<MemberValue> read = core.Read(target);
  if (!read) return T(0.0);
  if (const double* number = std::get_if<double>(&*read)) return T(*number);
  if (const auto parsed = reflection_detail::ParseNumber(std::get<std::string>(*read))) return T(*parsed);
  Debug::LogError(Debug::Format("Binder: the text at {0} is no number", {core.path}));
  return T(0.0);
}
