// The process-wide registry of tunable values: built from its declaration table (the four sum
// formulas the skills feed), it holds every parameter and formula by name and binds them to its
// typed properties.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "formulas/AbstractEvaluator.h"
#include "formulas/Attributes.h"

// What holds after ReleaseInstance(): the registry, its map and its bound properties are gone
// and the next Instance() builds new ones from the declarations. Anything that still shares one
// of the old entries (a std::shared_ptr taken from operator[]) keeps a working but detached
// object that the new registry knows nothing of; the scene components hold their parameter
// weakly, so theirs simply lapses and they go idle. An old formula that dies unsubscribes from
// its inputs, so a skill's parameter never calls into it. A reference taken from one of the
// property accessors is only good until the release.
// A releasable plain singleton: Instance() is the registry, built from ClassDeclarations() on first
// use; ReleaseInstance() drops it and the next Instance() builds a new one.
class Formular final : public SingletonReleasable<Formular> {
 public:
  using Declarations = std::vector<std::shared_ptr<const Attribute>>;

  // A registry property the binding step may set: its name, its declarations, whether its type
  // can hold a parameter at all, and the member it stands for.
  struct Property {
    std::string name;
    Declarations attributes;
    bool assignableToParameter;
    std::shared_ptr<AbstractEvaluator> Formular::*member;
  };

  // The registry's own declarations: the sums "TotalHealing", "ShieldTime",
  // "ArrowAttackDamage" and "FreezeTime", each without inputs.
  static const Declarations& ClassDeclarations();
  // The bound properties with their AutoBind declarations.
  static std::span<const Property> Properties();
  // The names of the properties that carry AutoBind and can hold a parameter; computed once.
  static const std::vector<std::string>& ParameterProperties();

  // Builds a registry from declarations, read in order (a test may pass its own table).
  explicit Formular(const Declarations& declarations = ClassDeclarations());
  Formular(const Formular&) = delete;
  Formular& operator=(const Formular&) = delete;

  // The entry registered under name, or none.
  ParameterPtr operator[](std::string_view name) const;
  // The registered names, in the order they were declared.
  const std::vector<std::string>& EntryNames() const { return order; }
  size_t Count() const { return order.size(); }

  const std::shared_ptr<AbstractEvaluator>& TotalHealing() const { return totalHealing; }
  const std::shared_ptr<AbstractEvaluator>& ShieldTime() const { return shieldTime; }
  const std::shared_ptr<AbstractEvaluator>& ArrowAttackDamage() const { return arrowAttackDamage; }
  const std::shared_ptr<AbstractEvaluator>& FreezeTime() const { return freezeTime; }

 private:
  void Create(const Declarations& declarations);
  void Link();
  void BindProperties();

  std::shared_ptr<AbstractEvaluator> totalHealing;       // bound to "TotalHealing"
  std::shared_ptr<AbstractEvaluator> shieldTime;         // bound to "ShieldTime"
  std::shared_ptr<AbstractEvaluator> arrowAttackDamage;  // bound to "ArrowAttackDamage"
  std::shared_ptr<AbstractEvaluator> freezeTime;         // bound to "FreezeTime"

  std::unordered_map<std::string, ParameterPtr> parameterMap;  // every entry by name
  std::vector<std::string> order;                              // the names in declaration order
  // The declaration each entry came from.
  std::unordered_map<std::string, std::shared_ptr<const Attribute>> declarationOf;
};
