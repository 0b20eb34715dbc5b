// Building the binding at wake-up, and following the parameter while enabled.
#include "formulas/components/ParameterBinder.h"

#include <typeindex>

#include "core/Debug.h"
#include "formulas/Formular.h"
#include "formulas/components/BindableTypes.h"

void* ParameterBinder::TargetObject() const {
  Component* component = target.Get();
  return component != nullptr ? dynamic_cast<void*>(component) : nullptr;
}

void ParameterBinder::Awake() {
  Component* component = target.Get();
  if (component == nullptr || path.empty()) {
    Debug::LogError("Target or Path is invalid");
    return;
  }
  RegisterBindableTypes();
  Binder<SecuredDouble> built(std::type_index(typeid(*component)), path);
  if (!built.Valid()) {
    Debug::LogError(built.Error());
    return;
  }
  if (!built.Accepts(asString)) {
    Debug::LogError(Debug::Format("ParameterBinder: {0} of {1} cannot take {2}",
                                  {path, Reflection::TypeName(typeid(*component)), asString ? "a text" : "a number"}));
    return;
  }
  const ParameterPtr entry = Formular::Instance()[parameterName];
  if (entry == nullptr) {
    Debug::LogError(Debug::Format("Parameter {0} does not exist", {parameterName}));
    return;
  }
  binder.emplace(std::move(built));
  parameter = entry;
}

void ParameterBinder::OnEnable() {
  const ParameterPtr entry = parameter.lock();
  if (!binder || entry == nullptr || changedToken != 0) return;
  changedToken = entry->SubscribeChanged([this](IParameter&) { Bind(); });
  Bind();
}

void ParameterBinder::OnDisable() { Unsubscribe(); }

void ParameterBinder::Unsubscribe() {
  if (const ParameterPtr entry = parameter.lock(); entry != nullptr && changedToken != 0) {
    entry->UnsubscribeChanged(changedToken);
  }
  changedToken = 0;
}

void ParameterBinder::Bind() {
  if (const ParameterPtr entry = parameter.lock()) Bind(entry->Value());
}

void ParameterBinder::Bind(SecuredDouble value) {
  void* object = TargetObject();
  if (!binder || object == nullptr) return;
  binder->Bind(object, value, asString);
}

SecuredDouble ParameterBinder::Value() const {
  const ParameterPtr entry = parameter.lock();
  return entry != nullptr ? entry->Value() : SecuredDouble(0.0);
}

SecuredDouble ParameterBinder::TargetValue() const {
  void* object = TargetObject();
  if (!binder || object == nullptr) return 0.0;
  return binder->GetValue(object);
}
