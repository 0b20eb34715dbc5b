// A scene component that forwards a registry parameter's changes to onChanged, once when it is
// enabled and then on every change, so authored listeners can react to a tuned value.
#pragma once

#include <memory>
#include <string>

#include "formulas/IParameter.h"
#include "platform/engine/Component.h"
#include "platform/ui/UiEvent.h"

// Idle when the parameter does not exist (one line at wake-up), and, holding the parameter
// weakly, once the registry that made it is released and the entry is gone.
class ParameterListener final : public Component {
 public:
  ParameterListener() { wantsFrameCalls = false; }
  ParameterListener(const ParameterListener& other)
      : Component(other), parameterName(other.parameterName), onChanged(other.onChanged) {}
  ~ParameterListener() override { Unsubscribe(); }

  std::string parameterName;           // the registry entry to follow
  UI::UiEvent<IParameter&> onChanged;  // raised with the parameter on enable and on each change

  bool Idle() const { return parameter.expired(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Ends our subscription; also run when the component goes, however the engine ends it.
  void Unsubscribe();
  std::weak_ptr<IParameter> parameter;        // the registry entry, looked up at wake-up
  IParameter::ChangedToken changedToken = 0;  // our subscription while enabled, else 0
};
