// Waking a skill, following its level, and feeding its formula in the registry.
#include "formulas/PlayerUpgrader.h"

#include "core/Debug.h"
#include "formulas/Formular.h"
#include "formulas/Names.h"

namespace {
std::shared_ptr<AbstractEvaluator> FormulaNamed(std::string_view name) {
  return std::dynamic_pointer_cast<AbstractEvaluator>(Formular::Instance()[name]);
}
}  // namespace

PlayerUpgrader::~PlayerUpgrader() { Upgrader.OnUpgraded.Remove(upgradedToken); }

void PlayerUpgrader::Wakeup() {
  if (stringKey.empty())
    Debug::LogError(Debug::Format("Skill {0} has no key to store its level under", {parameterName}));
  Upgrader.id = stringKey;
  if (parameter == nullptr) {
    parameter = std::make_shared<Parameter>(parameterName);
    upgradedToken = Upgrader.OnUpgraded.Add([this](::Upgrader& upgrader) { OnUpgraded(upgrader); });
  }
  parameter->SetValue(Calculate(Upgrader.CurrentLevel()));
}

void PlayerUpgrader::OnUpgraded(::Upgrader& upgrader) {
  if (parameter != nullptr) parameter->SetValue(Calculate(upgrader.CurrentLevel()));
}

void PlayerUpgrader::ActivateIn(std::string_view formula) {
  if (parameter == nullptr) {
    Debug::LogError(Debug::Format("Skill {0} cannot be activated before it wakes up", {stringKey}));
    return;
  }
  const auto evaluator = FormulaNamed(formula);
  if (evaluator == nullptr) {
    Debug::LogError(Debug::Format("Skill {0}: no formula {1} to feed", {stringKey, std::string(formula)}));
    return;
  }
  evaluator->AddParameter(parameter);
}

void PlayerUpgrader::DeactivateIn(std::string_view formula) {
  if (parameter == nullptr) {
    Debug::LogError(Debug::Format("Skill {0} cannot be deactivated before it wakes up", {stringKey}));
    return;
  }
  if (const auto evaluator = FormulaNamed(formula)) evaluator->RemoveParameter(parameter);
}

SecuredDouble PlayerUpgrader::ValueOf(std::string_view formula) {
  const ParameterPtr entry = Formular::Instance()[formula];
  return entry != nullptr ? entry->Value() : SecuredDouble(0.0);
}

void HealingUpgrader::Activate() { ActivateIn(Names::TotalHealing); }
void HealingUpgrader::Deactivate() { DeactivateIn(Names::TotalHealing); }
SecuredDouble HealingUpgrader::GetValue() const { return ValueOf(Names::TotalHealing); }

void ShieldUpgrader::Activate() { ActivateIn(Names::ShieldTime); }
void ShieldUpgrader::Deactivate() { DeactivateIn(Names::ShieldTime); }
SecuredDouble ShieldUpgrader::GetValue() const { return ValueOf(Names::ShieldTime); }

void ArrowAttackUpgrader::Activate() { ActivateIn(Names::ArrowAttackDamage); }
void ArrowAttackUpgrader::Deactivate() { DeactivateIn(Names::ArrowAttackDamage); }
SecuredDouble ArrowAttackUpgrader::GetValue() const { return ValueOf(Names::ArrowAttackDamage); }

void FreezeTimeUpgrader::Activate() { ActivateIn(Names::FreezeTime); }
void FreezeTimeUpgrader::Deactivate() { DeactivateIn(Names::FreezeTime); }
SecuredDouble FreezeTimeUpgrader::GetValue() const { return ValueOf(Names::FreezeTime); }
