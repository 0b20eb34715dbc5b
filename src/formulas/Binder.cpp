// Building a member path and walking it; a path is checked once, when it is built, so a bad
// name is reported where the binding is authored rather than at every write.
#include "formulas/Binder.h"

#include <charconv>

#include "core/Debug.h"

std::string DataNode::ToString() const {
  return Debug::Format("[DataNode: kind = {0}, type = {1}]",
                       {kind == Kind::FIELD ? "FIELD" : "PROPERTY", Reflection::TypeName(member->type)});
}

BinderPath::BinderPath(std::type_index type_, std::string path_) : type(type_), path(std::move(path_)) {
  if (path.empty()) {
    error = "Path is invalid";
    return;
  }
  std::type_index current = type;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const std::shared_ptr<const MemberInfo> member = Reflection::Member(current, name);
    if (member == nullptr) {
      error = Debug::Format("Cannot find field or property named \"{0}\" of type {1}",
                            {name, Reflection::TypeName(current)});
      nodes.clear();
      return;
    }
    nodes.emplace_back(member);
    current = member->type;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
}

bool BinderPath::Accepts(bool asString) const {
  if (nodes.empty()) return false;
  const MemberInfo& last = nodes.back().Member();
  if (!last.write) return false;
  return last.valueKind == (asString ? MemberInfo::ValueKind::Text : MemberInfo::ValueKind::Number);
}

void* BinderPath::Walk(void* target) const {
  void* object = target;
  for (size_t i = 0; object != nullptr && i + 1 < nodes.size(); ++i) {
    const MemberInfo& member = nodes[i].Member();
    object = member.object ? member.object(object) : nullptr;
  }
  if (object == nullptr) Debug::LogError(Debug::Format("Binder: nothing to reach along {0}", {path}));
  return object;
}

bool BinderPath::Write(void* target, const MemberValue& value) const {
  if (nodes.empty() || target == nullptr) return false;
  const MemberInfo& last = nodes.back().Member();
  if (!last.write) return false;
  void* holder = Walk(target);
  if (holder == nullptr) return false;
  last.write(holder, value);
  return true;
}

std::optional<MemberValue> BinderPath::Read(const void* target) const {
  if (nodes.empty() || target == nullptr) return std::nullopt;
  const MemberInfo& last = nodes.back().Member();
  if (!last.read) {
    Debug::LogError(Debug::Format("Binder: {0} is not a number or a text", {path}));
    return std::nullopt;
  }
  // Reading walks the same members as writing; nothing on the way is changed.
  void* holder = Walk(const_cast<void*>(target));
  if (holder == nullptr) return std::nullopt;
  return last.read(holder);
}

namespace reflection_detail {
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace reflection_detail
