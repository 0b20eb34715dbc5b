// The declarations a registry is built from. C++ reads no attributes at run time, so a registry
// lists these objects in a table (its class declarations, and one list per bound property) and
// the registry reads that table in order, as a reflecting runtime would read attributes.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Attribute {
 public:
  virtual ~Attribute() = default;
  // The declaration's kind as logs name it ("SumAttribute").
  virtual std::string TypeName() const = 0;
};

// A Parameter with that name and value.
class ParameterAttribute final : public Attribute {
 public:
  ParameterAttribute(std::string name_, float value_) : Name(std::move(name_)), value(value_) {}
  std::string TypeName() const override { return "ParameterAttribute"; }

  std::string Name;
  float value;  // the parameter's first value
};

// A BoundParameter(name, min, max); the stored maximum is the larger of the two.
class BoundParameterAttribute final : public Attribute {
 public:
  BoundParameterAttribute(std::string name_, float min, float max)
      : Name(std::move(name_)), minValue(min), maxValue(max) {}
  std::string TypeName() const override { return "BoundParameterAttribute"; }

  std::string Name;
  float minValue;  // lowest value held
  float maxValue;  // highest value held
};

// The common base of the evaluator declarations: the evaluator's name and its inputs' names.
// A kind the registry does not know is logged as not supported and creates nothing.
class BaseEvaluatorAttribute : public Attribute {
 public:
  BaseEvaluatorAttribute(std::string name_, std::vector<std::string> parameters_)
      : parameters(std::move(parameters_)), Name(std::move(name_)) {}

  std::vector<std::string> parameters;  // names of the inputs, in order
  std::string Name;
};

class SumAttribute final : public BaseEvaluatorAttribute {
 public:
  explicit SumAttribute(std::string name_, std::vector<std::string> parameters_ = {})
      : BaseEvaluatorAttribute(std::move(name_), std::move(parameters_)) {}
  std::string TypeName() const override { return "SumAttribute"; }
};

class ProductAttribute final : public BaseEvaluatorAttribute {
 public:
  explicit ProductAttribute(std::string name_, std::vector<std::string> parameters_ = {})
      : BaseEvaluatorAttribute(std::move(name_), std::move(parameters_)) {}
  std::string TypeName() const override { return "ProductAttribute"; }
};

class OneSumAttribute final : public BaseEvaluatorAttribute {
 public:
  OneSumAttribute(std::string name_, float value_ = 1.0f, std::vector<std::string> parameters_ = {})
      : BaseEvaluatorAttribute(std::move(name_), std::move(parameters_)), value(value_) {}
  std::string TypeName() const override { return "OneSumAttribute"; }

  float value;  // the "Constant" input, default 1
};

class PowAttribute final : public BaseEvaluatorAttribute {
 public:
  PowAttribute(std::string name_, double opponent_ = 1.0, std::vector<std::string> parameters_ = {})
      : BaseEvaluatorAttribute(std::move(name_), std::move(parameters_)), opponent(opponent_) {}
  std::string TypeName() const override { return "PowAttribute"; }

  double opponent;  // the exponent, default 1
};

// On a registry property: the property receives the registry entry of that name.
class AutoBindAttribute final : public Attribute {
 public:
  explicit AutoBindAttribute(std::string name_) : Name(std::move(name_)) {}
  std::string TypeName() const override { return "AutoBindAttribute"; }

  std::string Name;
};

// On a text constant: the property generator writes a bound property for it.
class CodeGen final : public Attribute {
 public:
  explicit CodeGen(bool isParameter = false) : IsParameter(isParameter) {}
  std::string TypeName() const override { return "CodeGen"; }

  bool IsParameter;  // the property is typed IParameter, else AbstractEvaluator
};

// A marker with no behaviour.
class NoDoc final : public Attribute {
 public:
  std::string TypeName() const override { return "NoDoc"; }
};
