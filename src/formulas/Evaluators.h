// The four formulas: the sum, the product, the power of the product, and one plus a sum (whose
// "Constant" input is a parameter of its own). Each recomputes only when an input changed.
#pragma once

#include <memory>
#include <string>

#include "formulas/AbstractEvaluator.h"
#include "formulas/Parameter.h"

class SumEvaluator : public AbstractEvaluator {
 public:
  using AbstractEvaluator::AbstractEvaluator;
  // The inputs' values added up from 0.
  SecuredDouble Evaluate() const override;
  std::string Description() const override { return "SUM(" + JoinedDescriptions() + ")"; }
};

class ProductEvaluator final : public AbstractEvaluator {
 public:
  using AbstractEvaluator::AbstractEvaluator;
  // The inputs' values multiplied from 1: with no input, 1.
  SecuredDouble Evaluate() const override;
  std::string Description() const override { return "Product(" + JoinedDescriptions() + ")"; }
};

class PowEvaluator final : public AbstractEvaluator {
 public:
  explicit PowEvaluator(std::string name_ = {}, SecuredDouble opponent_ = 1.0)
      : AbstractEvaluator(std::move(name_)), opponent(opponent_) {}
  // The product of the inputs (cached) raised to opponent.
  SecuredDouble Evaluate() const override;
  // "Pow(Product(a,b),2)": the base as the product evaluator names it, then the exponent.
  std::string Description() const override;

  SecuredDouble Opponent() const { return opponent; }

 private:
  SecuredDouble opponent;  // the exponent, default 1
};

class OneSumEvaluator final : public SumEvaluator {
 public:
  explicit OneSumEvaluator(std::string name_ = {}, SecuredDouble constant = 1.0);

  // The value of the "Constant" input, which always comes first.
  SecuredDouble ConstValue() const { return oneParam->Value(); }
  void SetConstValue(SecuredDouble v) { oneParam->SetValue(v); }
  const std::shared_ptr<Parameter>& OneParam() const { return oneParam; }

 private:
  std::shared_ptr<Parameter> oneParam;  // "Constant", value 1 unless set
};
