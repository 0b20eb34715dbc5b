// Building the registry: entries from the declarations, then each formula's inputs, then the
// bound properties; every configuration fault is one line and the rest goes on.
#include "formulas/Formular.h"

#include "core/Debug.h"
#include "formulas/Evaluators.h"
#include "formulas/Names.h"
#include "formulas/Parameter.h"
#include "formulas/StaticFields.h"

namespace {

// The entry's kind, for the line that reports a property that cannot hold it.
std::string KindName(const IParameter& p) {
  if (dynamic_cast<const OneSumEvaluator*>(&p)) return "OneSumEvaluator";
  if (dynamic_cast<const SumEvaluator*>(&p)) return "SumEvaluator";
  if (dynamic_cast<const ProductEvaluator*>(&p)) return "ProductEvaluator";
  if (dynamic_cast<const PowEvaluator*>(&p)) return "PowEvaluator";
  if (dynamic_cast<const AbstractEvaluator*>(&p)) return "AbstractEvaluator";
  if (dynamic_cast<const BoundParameter*>(&p)) return "BoundParameter";
  if (dynamic_cast<const StandaloneParameter*>(&p)) return "StandaloneParameter";
  if (dynamic_cast<const Parameter*>(&p)) return "Parameter";
  return "IParameter";
}

// The evaluator an evaluator declaration makes, or none for a kind this registry does not know.
std::shared_ptr<AbstractEvaluator> MakeEvaluator(const BaseEvaluatorAttribute& d) {
  if (dynamic_cast<const SumAttribute*>(&d)) return std::make_shared<SumEvaluator>(d.Name);
  if (dynamic_cast<const ProductAttribute*>(&d)) return std::make_shared<ProductEvaluator>(d.Name);
  if (const auto* one = dynamic_cast<const OneSumAttribute*>(&d))
    return std::make_shared<OneSumEvaluator>(d.Name, static_cast<double>(one->value));
  if (const auto* pow = dynamic_cast<const PowAttribute*>(&d))
    return std::make_shared<PowEvaluator>(d.Name, pow->opponent);
  return nullptr;
}

}  // namespace

const Formular::Declarations& Formular::ClassDeclarations() {
  static const Declarations declarations = {
      std::make_shared<SumAttribute>(std::string(Names::TotalHealing)),
      std::make_shared<SumAttribute>(std::string(Names::ShieldTime)),
      std::make_shared<SumAttribute>(std::string(Names::ArrowAttackDamage)),
      std::make_shared<SumAttribute>(std::string(Names::FreezeTime)),
  };
  return declarations;
}

std::span<const Formular::Property> Formular::Properties() {
  static const std::vector<Property> properties = {
      {"TotalHealing",
       {std::make_shared<AutoBindAttribute>(std::string(Names::TotalHealing))},
       true,
       &Formular::totalHealing},
      {"ShieldTime",
       {std::make_shared<AutoBindAttribute>(std::string(Names::ShieldTime))},
       true,
       &Formular::shieldTime},
      {"ArrowAttackDamage",
       {std::make_shared<AutoBindAttribute>(std::string(Names::ArrowAttackDamage))},
       true,
       &Formular::arrowAttackDamage},
      {"FreezeTime",
       {std::make_shared<AutoBindAttribute>(std::string(Names::FreezeTime))},
       true,
       &Formular::freezeTime},
  };
  return properties;
}

namespace {
const AutoBindAttribute* AutoBindOf(const Formular::Property& property) {
  for (const auto& attribute : property.attributes)
    if (const auto* bind = dynamic_cast<const AutoBindAttribute*>(attribute.get())) return bind;
  return nullptr;
}
}  // namespace

const std::vector<std::string>& Formular::ParameterProperties() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Property& property : Properties())
      if (AutoBindOf(property) != nullptr && property.assignableToParameter) out.push_back(property.name);
    return out;
  }();
  return names;
}

Formular::Formular(const Declarations& declarations) {
  Constants::ValidateProperties();
  Create(declarations);
  Link();
  BindProperties();
}

ParameterPtr Formular::operator[](std::string_view name) const {
  const auto it = parameterMap.find(std::string(name));
  return it != parameterMap.end() ? it->second : nullptr;
}

void Formular::Create(const Declarations& declarations) {
  for (const auto& declaration : declarations) {
    if (declaration == nullptr) continue;
    std::string name;
    ParameterPtr entry;
    if (const auto* p = dynamic_cast<const ParameterAttribute*>(declaration.get())) {
      name = p->Name;
      entry = std::make_shared<Parameter>(p->Name, static_cast<double>(p->value));
    } else if (const auto* b = dynamic_cast<const BoundParameterAttribute*>(declaration.get())) {
      name = b->Name;
      entry =
          std::make_shared<BoundParameter>(b->Name, static_cast<double>(b->minValue), static_cast<double>(b->maxValue));
    } else if (const auto* e = dynamic_cast<const BaseEvaluatorAttribute*>(declaration.get())) {
      name = e->Name;
      entry = MakeEvaluator(*e);
      if (entry == nullptr) {
        Debug::LogError(Debug::Format("Attribute {0} is not supported", {declaration->TypeName()}));
        continue;
      }
    } else {
      continue;  // markers (NoDoc, CodeGen, AutoBind) declare no entry
    }
    if (parameterMap.contains(name)) {
      Debug::LogError(Debug::Format("Parameter with key {0} already existed", {name}));
      continue;
    }
    parameterMap.emplace(name, std::move(entry));
    order.push_back(name);
    declarationOf.emplace(name, declaration);
  }
}

void Formular::Link() {
  for (const std::string& name : order) {
    const auto evaluator = std::dynamic_pointer_cast<AbstractEvaluator>(parameterMap.at(name));
    if (evaluator == nullptr) continue;
    const auto* declaration = dynamic_cast<const BaseEvaluatorAttribute*>(declarationOf.at(name).get());
    if (declaration == nullptr) {
      Debug::LogError(Debug::Format("Attribute {0} is not applicable for eveluator {1}",
                                    {declarationOf.at(name)->TypeName(), name}));
      continue;
    }
    for (const std::string& input : declaration->parameters) {
      if (ParameterPtr entry = (*this)[input]) {
        evaluator->AddParameter(entry);
      } else {
        Debug::LogError(Debug::Format("Parameter named {0} not found for evaluator {1}", {input, name}));
      }
    }
  }
}

void Formular::BindProperties() {
  for (const Property& property : Properties()) {
    const AutoBindAttribute* bind = AutoBindOf(property);
    if (bind == nullptr) continue;
    std::shared_ptr<AbstractEvaluator>& slot = this->*property.member;
    if (ParameterPtr entry = (*this)[bind->Name]) {
      if (auto evaluator = std::dynamic_pointer_cast<AbstractEvaluator>(entry)) {
        slot = std::move(evaluator);
      } else {
        Debug::LogError(Debug::Format("Error binding {0} ({1})",
                                      {property.name, "an entry of type " + KindName(*entry) +
                                                          " cannot be held by a property of type AbstractEvaluator"}));
      }
    }
    if (slot == nullptr) Debug::LogWarning(Debug::Format("Binding for {0} is null", {property.name}));
  }
}
