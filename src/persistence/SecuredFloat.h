// A 32-bit float kept in memory masked: its IEEE 754 bit pattern xor the low 32 bits of a 64-bit
// key.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "persistence/NumberText.h"
#include "persistence/SecuredOperators.h"

class SecuredFloat : public SecuredOperators<SecuredFloat, float> {
 public:
  // The class-wide default key; SecuredDouble starts from the same constant.
  static inline int64_t staticKey = 0x3C6EF372FE94F82B;

  SecuredFloat() : SecuredFloat(staticKey, 0.0f) {}
  SecuredFloat(float value) : SecuredFloat(staticKey, value) {}  // NOLINT: the conversion from T
  SecuredFloat(int64_t key_, float value) : key(key_), masked(std::bit_cast<uint32_t>(value) ^ Low(key_)) {}
  static SecuredFloat Masked(float value) { return SecuredFloat(staticKey, value); }

  float Value() const { return std::bit_cast<float>(masked ^ Low(key)); }
  operator float() const { return Value(); }  // NOLINT: the conversion to the plain value
  int64_t Key() const { return key; }
  uint32_t MaskedValue() const { return masked; }

  void ApplyNewKey(int64_t newKey) {
    masked = masked ^ Low(key) ^ Low(newKey);
    key = newKey;
  }
  static void SetNewKey(int64_t newKey) {
    if (newKey != 0) staticKey = newKey;
  }
  // Eight bytes from the global random source, as for SecuredInt.
  static int64_t RandomKey();

  SecuredFloat Pow(float p) const { return Masked(std::pow(Value(), p)); }

  int32_t GetHashCode() const {
    // Equal values hash alike: 0 and -0 share one hash, as do all NaNs.
    uint32_t bits = std::bit_cast<uint32_t>(Value());
    if (((bits - 1) & 0x7FFFFFFFu) >= 0x7F800000u) bits &= 0x7F800000u;
    return static_cast<int32_t>(bits);
  }
  std::string ToString() const { return NumberText::Format(Value()); }
  std::string ToString(std::string_view format) const { return NumberText::Format(Value(), format); }
  std::string ToString(const NumberFormatInfo& provider) const { return NumberText::Format(Value(), {}, provider); }
  std::string ToString(std::string_view format, const NumberFormatInfo& provider) const {
    return NumberText::Format(Value(), format, provider);
  }

  static float Add(float a, float b) { return a + b; }
  static float Subtract(float a, float b) { return a - b; }
  static float Multiply(float a, float b) { return a * b; }
  // IEEE division: x / 0 is an infinity of the quotient's sign, 0 / 0 and NaN / 0 are NaN. The
  // zero case is spelled out because C++ leaves a division by zero undefined, floats included.
  static float Divide(float a, float b) {
    if (b != 0) return a / b;
    if (a == 0 || std::isnan(a)) return std::numeric_limits<float>::quiet_NaN();
    return std::signbit(a) != std::signbit(b) ? -std::numeric_limits<float>::infinity()
                                              : std::numeric_limits<float>::infinity();
  }

 private:
  static uint32_t Low(int64_t k) { return static_cast<uint32_t>(static_cast<uint64_t>(k)); }

  int64_t key;      // the mask; its low 32 bits are used
  uint32_t masked;  // the float's bits xor the key's low 32 bits
};

template <>
struct std::hash<SecuredFloat> {
  size_t operator()(const SecuredFloat& v) const { return std::hash<int32_t>()(v.GetHashCode()); }
};
