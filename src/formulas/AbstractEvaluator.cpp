// Input bookkeeping shared by every formula: subscriptions, the dirty mark, the refusal of
// inputs that would make a formula compute from itself.
#include "formulas/AbstractEvaluator.h"

#include <unordered_set>

#include "core/Debug.h"

AbstractEvaluator::~AbstractEvaluator() {
  for (size_t i = 0; i < parameters.size(); ++i) parameters[i]->UnsubscribeChanged(tokens[i]);
}

void AbstractEvaluator::SetValue(SecuredDouble) { Debug::LogError("Setting value for Evaluator is not allowed"); }

bool AbstractEvaluator::HasParameter(const IParameter& param) const {
  for (const ParameterPtr& p : parameters)
    if (p.get() == &param) return true;
  return false;
}

bool AbstractEvaluator::FeedsFrom(const IParameter& param) const {
  // Depth-first over the inputs of param; the visited set keeps shared sub-formulas from being
  // walked more than once.
  std::vector<const IParameter*> pending{&param};
  std::unordered_set<const IParameter*> seen;
  while (!pending.empty()) {
    const IParameter* current = pending.back();
    pending.pop_back();
    if (current == this) return true;
    if (!seen.insert(current).second) continue;
    if (const auto* evaluator = dynamic_cast<const AbstractEvaluator*>(current)) {
      for (const ParameterPtr& input : evaluator->parameters) pending.push_back(input.get());
    }
  }
  return false;
}

bool AbstractEvaluator::AddParameter(const ParameterPtr& param) {
  if (param == nullptr) {
    Debug::LogError(Debug::Format("Evaluator {0} cannot take an input that is no parameter", {name}));
    return false;
  }
  if (HasParameter(*param)) {
    Debug::LogError("Duplicate add");
    return false;
  }
  if (FeedsFrom(*param)) {
    Debug::LogError(Debug::Format("Evaluator {0} cannot take {1} as an input: it would compute from itself",
                                  {name, param->Name()}));
    return false;
  }
  tokens.push_back(param->SubscribeChanged([this](IParameter&) { OnInputChanged(); }));
  parameters.push_back(param);
  dirty = true;
  changed.Raise(*this);
  return true;
}

void AbstractEvaluator::RemoveParameter(const ParameterPtr& param) {
  if (param != nullptr) {
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i] != param) continue;
      param->UnsubscribeChanged(tokens[i]);
      parameters.erase(parameters.begin() + static_cast<std::ptrdiff_t>(i));
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  dirty = true;
  changed.Raise(*this);
}

void AbstractEvaluator::OnInputChanged() {
  dirty = true;
  changed.Raise(*this);
}

std::string AbstractEvaluator::JoinedDescriptions() const {
  std::string text;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) text += ",";
    text += parameters[i]->Description();
  }
  return text;
}
