// The base of every formula: a list of input parameters it listens to, a cached result that is
// recomputed only after an input changed, and the change raised up to whatever uses the formula.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formulas/IParameter.h"

// Ownership: an evaluator shares ownership of its inputs and listens to them; destroying it
// unsubscribes from every input, so an input that outlives it (a skill's parameter after the
// registry was released) never calls into it. An input that would feed the evaluator its own
// result, directly or through other evaluators, is refused: evaluating it could never end.
class AbstractEvaluator : public IEvaluator {
 public:
  AbstractEvaluator() = default;
  explicit AbstractEvaluator(std::string name_) : name(std::move(name_)) {}
  ~AbstractEvaluator() override;
  AbstractEvaluator(const AbstractEvaluator&) = delete;
  AbstractEvaluator& operator=(const AbstractEvaluator&) = delete;

  ChangedToken SubscribeChanged(ChangedEvent::Callback callback) override { return changed.Add(std::move(callback)); }
  void UnsubscribeChanged(ChangedToken token) override { changed.Remove(token); }

  virtual void Wakeup() {}
  SecuredDouble Evaluate() const override = 0;

  const std::string& Name() const override { return name; }
  void SetName(std::string newName) override { name = std::move(newName); }
  // The result of Evaluate().
  SecuredDouble Value() const override { return Evaluate(); }
  // A formula's value is what its inputs make it: writing it is an error and changes nothing.
  void SetValue(SecuredDouble value) override;
  std::string Description() const override { return "(Missing Description)"; }

  // Appends param to the inputs, listens to it, marks the result dirty and raises Changed. An
  // input already present ("Duplicate add"), no parameter, or one that feeds this evaluator is
  // refused with one line; answers whether param was added.
  bool AddParameter(const ParameterPtr& param);
  // Stops listening to param and drops it from the inputs; marks dirty and raises Changed.
  void RemoveParameter(const ParameterPtr& param);
  bool HasParameter(const IParameter& param) const;

  const std::vector<ParameterPtr>& Parameters() const { return parameters; }
  std::span<const ParameterPtr> ParameterEnumerator() const { return parameters; }
  void TriggerChanged(IParameter& param) { changed.Raise(param); }

  bool Dirty() const { return dirty; }  // the next Evaluate recomputes

 protected:
  // The inputs joined with "," by their descriptions, for Description.
  std::string JoinedDescriptions() const;

  mutable bool dirty = true;    // an input changed since the cached value was computed
  mutable SecuredDouble value;  // the cached result

 private:
  // True when param is this evaluator or computes from it, at any depth.
  bool FeedsFrom(const IParameter& param) const;
  void OnInputChanged();

  ChangedEvent changed;
  std::vector<ParameterPtr> parameters;  // the inputs, in order of addition
  std::vector<ChangedToken> tokens;      // our subscription to each input, parallel to parameters
  std::string name;
};
