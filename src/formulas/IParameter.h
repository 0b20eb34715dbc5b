// A named number that announces its changes (IParameter), and a parameter computed from others
// (IEvaluator). Every value is a masked double, so tuned numbers never sit in memory in the clear.
#pragma once

#include <memory>
#include <string>

#include "formulas/ParameterEvent.h"
#include "persistence/SecuredDouble.h"

class IParameter {
 public:
  using ChangedEvent = ParameterEvent<IParameter&>;
  using ChangedToken = ChangedEvent::Token;

  virtual ~IParameter() = default;

  // Changed: raised with the parameter that changed after every value change (for an evaluator,
  // after any change of its inputs). Subscribe answers the token that unsubscribes.
  virtual ChangedToken SubscribeChanged(ChangedEvent::Callback callback) = 0;
  virtual void UnsubscribeChanged(ChangedToken token) = 0;
  virtual SecuredDouble Value() const = 0;
  virtual void SetValue(SecuredDouble value) = 0;
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
  virtual std::string Description() const = 0;
};

class IEvaluator : public IParameter {
 public:
  virtual SecuredDouble Evaluate() const = 0;
};

using ParameterPtr = std::shared_ptr<IParameter>;
