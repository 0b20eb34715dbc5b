// A small stand-in for run-time reflection: each type that scene bindings may reach registers
// its fields and properties by name, and a member path is looked up in these tables.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "persistence/SecuredDouble.h"

// What the last member of a path reads or takes: a number or a text.
using MemberValue = std::variant<double, std::string>;

struct MemberInfo {
  enum class ValueKind { Object, Number, Text };

  std::string name;                                      // as a path names it
  bool isProperty = false;                               // a property (getter and setter), else a field
  std::type_index type = typeid(void);                   // the member's type; for a pointer, the type pointed to
  ValueKind valueKind = ValueKind::Object;               // Number: double, float or SecuredDouble; Text: std::string
  std::function<void*(void*)> object;                    // Object members: what the member holds or points to
  std::function<MemberValue(const void*)> read;          // Number and Text members
  std::function<void(void*, const MemberValue&)> write;  // Number and Text members; none when read-only
};

struct TypeInfo {
  std::string name;
  std::vector<std::shared_ptr<const MemberInfo>> fields;      // in registration order, bases' first
  std::vector<std::shared_ptr<const MemberInfo>> properties;  // the same
};

class Reflection {
 public:
  // A fresh table for type, replacing any earlier registration.
  static TypeInfo& Register(std::type_index type, std::string name);
  static const TypeInfo* Find(std::type_index type);
  // The registered name, the name of a number or text type, or the compiler's name.
  static std::string TypeName(std::type_index type);
  // The field named name of type and, failing that, the property; none when neither exists.
  static std::shared_ptr<const MemberInfo> Member(std::type_index type, std::string_view name);
};

namespace reflection_detail {

template <class M>
constexpr bool IsNumber = std::is_same_v<M, double> || std::is_same_v<M, float> || std::is_same_v<M, SecuredDouble>;

// A number for a member of type M; a double out of a float's range becomes an infinity rather
// than an undefined conversion.
template <class M>
M ToNumber(double v) {
  if constexpr (std::is_same_v<M, float>) {
    constexpr double limit = std::numeric_limits<float>::max();
    if (v > limit) return std::numeric_limits<float>::infinity();
    if (v < -limit) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
  } else {
    return M(v);
  }
}

template <class M>
void Describe(MemberInfo& info) {
  if constexpr (IsNumber<M>) {
    info.valueKind = MemberInfo::ValueKind::Number;
    info.type = typeid(M);
  } else if constexpr (std::is_same_v<M, std::string>) {
    info.valueKind = MemberInfo::ValueKind::Text;
    info.type = typeid(M);
  } else if constexpr (std::is_pointer_v<M>) {
    info.type = typeid(std::remove_cv_t<std::remove_pointer_t<M>>);
  } else {
    info.type = typeid(M);
  }
}

inline double NumberOf(const MemberValue& v) { return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0; }
inline std::string TextOf(const MemberValue& v) {
  return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

}  // namespace reflection_detail

// Registers C's members: Reflect<Gauge>("Gauge").Field("fill", &Gauge::fill).Property(...).
template <class C>
class Reflect {
 public:
  explicit Reflect(std::string name) : info(Reflection::Register(typeid(C), std::move(name))) {}

  // Takes over every member of an already registered base B.
  template <class B>
  requires std::is_base_of_v<B, C> Reflect& Base() {
    const TypeInfo* base = Reflection::Find(typeid(B));
    if (base == nullptr) return *this;
    const auto up = [](void* o) -> void* { return static_cast<B*>(static_cast<C*>(o)); };
    const auto upConst = [](const void* o) -> const void* { return static_cast<const B*>(static_cast<const C*>(o)); };
    for (const auto* list : {&base->fields, &base->properties}) {
      for (const auto& member : *list) {
        auto copy = std::make_shared<MemberInfo>(*member);
        if (member->object) copy->object = [m = member, up](void* o) { return m->object(up(o)); };
        if (member->read) copy->read = [m = member, upConst](const void* o) { return m->read(upConst(o)); };
        if (member->write) copy->write = [m = member, up](void* o, const MemberValue& v) { m->write(up(o), v); };
        (list == &base->fields ? info.fields : info.properties).push_back(std::move(copy));
      }
    }
    return *this;
  }

  // A field: a number, a text, an object, or a pointer to an object.
  template <class M>
  Reflect& Field(std::string name, M C::*field) {
    auto member = std::make_shared<MemberInfo>();
    member->name = std::move(name);
    reflection_detail::Describe<M>(*member);
    if constexpr (reflection_detail::IsNumber<M>) {
      member->read = [field](const void* o) -> MemberValue {
        return static_cast<double>(static_cast<const C*>(o)->*field);
      };
      member->write = [field](void* o, const MemberValue& v) {
        static_cast<C*>(o)->*field = reflection_detail::ToNumber<M>(reflection_detail::NumberOf(v));
      };
    } else if constexpr (std::is_same_v<M, std::string>) {
      member->read = [field](const void* o) -> MemberValue { return static_cast<const C*>(o)->*field; };
      member->write = [field](void* o, const MemberValue& v) {
        static_cast<C*>(o)->*field = reflection_detail::TextOf(v);
      };
    } else if constexpr (std::is_pointer_v<M>) {
      member->object = [field](void* o) -> void* {
        return const_cast<std::remove_cv_t<std::remove_pointer_t<M>>*>(static_cast<C*>(o)->*field);
      };
    } else {
      member->object = [field](void* o) -> void* { return &(static_cast<C*>(o)->*field); };
    }
    info.fields.push_back(std::move(member));
    return *this;
  }

  // A number or text property read by getter and written by setter.
  template <class R, class A>
  Reflect& Property(std::string name, R (C::*getter)() const, void (C::*setter)(A)) {
    using M = std::remove_cvref_t<R>;
    static_assert(reflection_detail::IsNumber<M> || std::is_same_v<M, std::string>, "a number or text property");
    auto member = std::make_shared<MemberInfo>();
    member->name = std::move(name);
    member->isProperty = true;
    reflection_detail::Describe<M>(*member);
    if constexpr (reflection_detail::IsNumber<M>) {
      member->read = [getter](const void* o) -> MemberValue {
        return static_cast<double>((static_cast<const C*>(o)->*getter)());
      };
      member->write = [setter](void* o, const MemberValue& v) {
        (static_cast<C*>(o)->*setter)(reflection_detail::ToNumber<M>(reflection_detail::NumberOf(v)));
      };
    } else {
      member->read = [getter](const void* o) -> MemberValue { return M((static_cast<const C*>(o)->*getter)()); };
      member->write = [setter](void* o, const MemberValue& v) {
        (static_cast<C*>(o)->*setter)(reflection_detail::TextOf(v));
      };
    }
    info.properties.push_back(std::move(member));
    return *this;
  }

  // An object property: the getter answers the object (a reference or a pointer) to walk into.
  template <class R>
  Reflect& Property(std::string name, R (C::*getter)()) {
    auto member = std::make_shared<MemberInfo>();
    member->name = std::move(name);
    member->isProperty = true;
    if constexpr (std::is_pointer_v<R>) {
      member->type = typeid(std::remove_cv_t<std::remove_pointer_t<R>>);
      member->object = [getter](void* o) -> void* { return (static_cast<C*>(o)->*getter)(); };
    } else {
      static_assert(std::is_lvalue_reference_v<R>, "an object property answers a reference or a pointer");
      member->type = typeid(std::remove_cvref_t<R>);
      member->object = [getter](void* o) -> void* { return &(static_cast<C*>(o)->*getter)(); };
    }
    info.properties.push_back(std::move(member));
    return *this;
  }

 private:
  TypeInfo& info;
};
