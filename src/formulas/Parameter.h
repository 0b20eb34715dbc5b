// The plain parameters: a free-standing value (StandaloneParameter, Parameter) and one held
// inside a range (BoundParameter). Each raises Changed after every write, even of the same value.
#pragma once

#include <string>
#include <utility>

#include "formulas/IParameter.h"

class Parameter : public IParameter {
 public:
  Parameter() = default;
  explicit Parameter(SecuredDouble value_) : value(value_) {}
  explicit Parameter(std::string name_) : name(std::move(name_)) {}
  Parameter(std::string name_, SecuredDouble value_) : value(value_), name(std::move(name_)) {}

  ChangedToken SubscribeChanged(ChangedEvent::Callback callback) override { return changed.Add(std::move(callback)); }
  void UnsubscribeChanged(ChangedToken token) override { changed.Remove(token); }
  SecuredDouble Value() const override { return value; }
  void SetValue(SecuredDouble newValue) override {
    value = newValue;
    changed.Raise(*this);
  }
  const std::string& Name() const override { return name; }
  void SetName(std::string newName) override { name = std::move(newName); }
  std::string Description() const override { return name; }

 private:
  ChangedEvent changed;
  SecuredDouble value;  // default 0
  std::string name;
};

// A parameter that stands on its own, outside any formula: a Parameter in all it does.
class StandaloneParameter final : public Parameter {
 public:
  StandaloneParameter() = default;
  StandaloneParameter(std::string name_, SecuredDouble value_) : Parameter(std::move(name_), value_) {}
};

class BoundParameter final : public IParameter {
 public:
  BoundParameter() = default;
  // The range is [min, the larger of min and max]; the value starts at min.
  BoundParameter(std::string name_, SecuredDouble min, SecuredDouble max)
      : minValue(min), maxValue(SecuredDouble::Max(min, max)), value(min), name(std::move(name_)) {}

  ChangedToken SubscribeChanged(ChangedEvent::Callback callback) override { return changed.Add(std::move(callback)); }
  void UnsubscribeChanged(ChangedToken token) override { changed.Remove(token); }
  SecuredDouble Value() const override { return value; }
  // Stores the value clamped into the range.
  void SetValue(SecuredDouble newValue) override {
    value = SecuredDouble::Clamp(newValue, minValue, maxValue);
    changed.Raise(*this);
  }
  const std::string& Name() const override { return name; }
  void SetName(std::string newName) override { name = std::move(newName); }
  std::string Description() const override { return name; }

  SecuredDouble MinValue() const { return minValue; }
  SecuredDouble MaxValue() const { return maxValue; }

 private:
  ChangedEvent changed;
  SecuredDouble minValue = 0.0;  // lowest value held, default 0
  SecuredDouble maxValue = 1.0;  // highest value held, default 1
  SecuredDouble value;           // default 0
  std::string name;
};
