// A player skill: an upgrade whose level becomes a parameter value (baseValue x (level + 1)),
// and which, while active, feeds that parameter into one of the registry's four formulas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formulas/Parameter.h"
#include "formulas/Upgrader.h"

// Asleep until Wakeup (no parameter yet), then its parameter follows its level; it adds to its
// formula only between Activate and Deactivate. Activate or Deactivate while asleep is refused
// with one line; a second Wakeup only takes the key again and refreshes the value, so the skill
// never has two parameters or listens to its upgrader twice.
class PlayerUpgrader {
 public:
  PlayerUpgrader() = default;
  virtual ~PlayerUpgrader();
  PlayerUpgrader(const PlayerUpgrader&) = delete;
  PlayerUpgrader& operator=(const PlayerUpgrader&) = delete;

  std::string stringKey;          // the skill's key, copied into Upgrader.id at wake-up
  std::string parameterName;      // the name of the parameter the skill creates
  int32_t priceToUse = 200;       // price of using the skill; no operation here spends it
  BaseUpgrade Upgrader;           // the skill's level and cost curve
  SecuredDouble baseValue = 1.0;  // value per level step

  const std::string& Key() const { return stringKey; }
  void SetKey(std::string key) { stringKey = std::move(key); }
  // The skill's parameter; none until Wakeup.
  const std::shared_ptr<Parameter>& GetParameter() const { return parameter; }
  bool Awake() const { return parameter != nullptr; }

  void Wakeup();
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual SecuredDouble Calculate(int32_t n) const = 0;
  virtual SecuredDouble GetValue() const = 0;

 protected:
  // Adds the parameter to the registry's formula of that name, or takes it out again.
  void ActivateIn(std::string_view formula);
  void DeactivateIn(std::string_view formula);
  static SecuredDouble ValueOf(std::string_view formula);

 private:
  void OnUpgraded(::Upgrader& upgrader);

  std::shared_ptr<Parameter> parameter;                // created at wake-up
  ::Upgrader::UpgradedEvent::Token upgradedToken = 0;  // our subscription to Upgrader.OnUpgraded
};

// The four skills differ only in the formula they feed; each is worth baseValue x (level + 1).
class HealingUpgrader final : public PlayerUpgrader {
 public:
  void Activate() override;    // feeds "TotalHealing"
  void Deactivate() override;  // leaves "TotalHealing"
  SecuredDouble Calculate(int32_t n) const override { return baseValue * (static_cast<double>(n) + 1); }
  SecuredDouble GetValue() const override;  // "TotalHealing"
};

class ShieldUpgrader final : public PlayerUpgrader {
 public:
  void Activate() override;  // "ShieldTime"
  void Deactivate() override;
  SecuredDouble Calculate(int32_t n) const override { return baseValue * (static_cast<double>(n) + 1); }
  SecuredDouble GetValue() const override;
};

class ArrowAttackUpgrader final : public PlayerUpgrader {
 public:
  void Activate() override;  // "ArrowAttackDamage"
  void Deactivate() override;
  SecuredDouble Calculate(int32_t n) const override { return baseValue * (static_cast<double>(n) + 1); }
  SecuredDouble GetValue() const override;
};

class FreezeTimeUpgrader final : public PlayerUpgrader {
 public:
  void Activate() override;  // "FreezeTime"
  void Deactivate() override;
  SecuredDouble Calculate(int32_t n) const override { return baseValue * (static_cast<double>(n) + 1); }
  SecuredDouble GetValue() const override;
};
