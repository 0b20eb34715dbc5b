// Results of the four formulas, computed from the inputs in the order they were added.
#include "formulas/Evaluators.h"

SecuredDouble SumEvaluator::Evaluate() const {
  if (dirty) {
    SecuredDouble sum = 0.0;
    for (const ParameterPtr& p : Parameters()) sum = sum + p->Value();
    value = sum;
    dirty = false;
  }
  return value;
}

SecuredDouble ProductEvaluator::Evaluate() const {
  if (dirty) {
    SecuredDouble product = 1.0;
    for (const ParameterPtr& p : Parameters()) product = product * p->Value();
    value = product;
    dirty = false;
  }
  return value;
}

SecuredDouble PowEvaluator::Evaluate() const {
  if (dirty) {
    SecuredDouble product = 1.0;
    for (const ParameterPtr& p : Parameters()) product = product * p->Value();
    value = product;
    dirty = false;
  }
  return value.Pow(opponent);
}

std::string PowEvaluator::Description() const {
  return "Pow(Product(" + JoinedDescriptions() + ")," + opponent.ToString() + ")";
}

OneSumEvaluator::OneSumEvaluator(std::string name_, SecuredDouble constant)
    : SumEvaluator(std::move(name_)), oneParam(std::make_shared<Parameter>("Constant", constant)) {
  AddParameter(oneParam);
}
