// Looking the parameter up at wake-up and forwarding its changes while enabled.
#include "formulas/components/ParameterListener.h"

#include "core/Debug.h"
#include "formulas/Formular.h"

void ParameterListener::Awake() {
  const ParameterPtr entry = Formular::Instance()[parameterName];
  if (entry == nullptr) {
    Debug::LogError(Debug::Format("Parameter {0} does not exist", {parameterName}));
    return;
  }
  parameter = entry;
}

void ParameterListener::OnEnable() {
  const ParameterPtr entry = parameter.lock();
  if (entry == nullptr || changedToken != 0) return;
  changedToken = entry->SubscribeChanged([this](IParameter& changed) { onChanged.Invoke(changed); });
  onChanged.Invoke(*entry);
}

void ParameterListener::OnDisable() { Unsubscribe(); }

void ParameterListener::Unsubscribe() {
  if (const ParameterPtr entry = parameter.lock(); entry != nullptr && changedToken != 0) {
    entry->UnsubscribeChanged(changedToken);
  }
  changedToken = 0;
}
