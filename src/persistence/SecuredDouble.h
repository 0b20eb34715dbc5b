// A 64-bit float kept in memory masked (its IEEE 754 bit pattern xor a 64-bit key), which can
// also print itself with a magnitude suffix from one of two tables (K, M, B, T and beyond).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/NumberText.h"
#include "persistence/SecuredOperators.h"

class SecuredDouble : public SecuredOperators<SecuredDouble, double> {
 public:
  // One suffix: the value is shown divided by 10 to the power exponent, followed by name.
  struct Unit {
    int exponent = 0;  // power of ten
    std::string name;  // the suffix
  };

  // The class-wide default key; the same constant SecuredFloat starts from.
  static inline int64_t staticKey = 0x3C6EF372FE94F82B;
  // The suffix table in use: 0 for Unit0 (two-letter names), 1 for Unit1 ("e15" ... "e313").
  static inline int unitFinder = 0;

  SecuredDouble() : SecuredDouble(staticKey, 0.0) {}
  SecuredDouble(double value) : SecuredDouble(staticKey, value) {}  // NOLINT: the conversion from T
  SecuredDouble(int64_t key_, double value)
      : key(key_), masked(std::bit_cast<uint64_t>(value) ^ static_cast<uint64_t>(key_)) {}
  static SecuredDouble Masked(double value) { return SecuredDouble(staticKey, value); }

  double Value() const { return std::bit_cast<double>(masked ^ static_cast<uint64_t>(key)); }
  operator double() const { return Value(); }  // NOLINT: the conversion to the plain value
  int64_t Key() const { return key; }
  uint64_t MaskedValue() const { return masked; }

  void ApplyNewKey(int64_t newKey) {
    masked = masked ^ static_cast<uint64_t>(key) ^ static_cast<uint64_t>(newKey);
    key = newKey;
  }
  static void SetNewKey(int64_t newKey) {
    if (newKey != 0) staticKey = newKey;
  }
  static int64_t RandomKey();

  SecuredDouble Pow(double p) const { return Masked(std::pow(Value(), p)); }
  SecuredDouble Floor() const { return Masked(std::floor(Value())); }
  SecuredDouble Ceiling() const { return Masked(std::ceil(Value())); }
  SecuredDouble Ceil() const { return Ceiling(); }
  // The nearest integer; an exact half goes to the even neighbour.
  SecuredDouble Round() const { return Masked(std::nearbyint(Value())); }

  // Unlike the other types, a tie gives a.
  static SecuredDouble Min(const SecuredDouble& a, const SecuredDouble& b) { return a <= b ? a : b; }

  // ---- display ----
  // Selects the suffix table: 0 Unit0, anything else Unit1.
  static void SetUnit(int u) { unitFinder = u == 0 ? 0 : 1; }
  static const std::vector<Unit>& Unit0();
  static const std::vector<Unit>& Unit1();
  static const Unit& InfinityUnit();  // exponent 0, "(VeryBIG)"
  static const Unit& ZeroUnit();      // exponent 0, ""
  // The unit of the table in use for this value.
  const Unit& FindUnit() const;
  // "Infinity or NaN" for those; else value / 10^unit.exponent in format, then unit.name.
  std::string ToString(const Unit& unit, std::string_view format) const;
  std::string FormattedString() const { return ToString(FindUnit(), "0.##"); }
  std::string RoundedString() const { return ToString(FindUnit(), "0."); }

  int32_t GetHashCode() const {
    uint64_t bits = std::bit_cast<uint64_t>(Value());
    if (((bits - 1) & 0x7FFFFFFFFFFFFFFFull) >= 0x7FF0000000000000ull) bits &= 0x7FF0000000000000ull;
    return static_cast<int32_t>(static_cast<uint32_t>(bits)) ^ static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
  }
  std::string ToString() const { return NumberText::Format(Value()); }
  std::string ToString(std::string_view format) const { return NumberText::Format(Value(), format); }
  std::string ToString(const NumberFormatInfo& provider) const { return NumberText::Format(Value(), {}, provider); }
  std::string ToString(std::string_view format, const NumberFormatInfo& provider) const {
    return NumberText::Format(Value(), format, provider);
  }

  static double Add(double a, double b) { return a + b; }
  static double Subtract(double a, double b) { return a - b; }
  static double Multiply(double a, double b) { return a * b; }
  // IEEE division: x / 0 is an infinity of the quotient's sign, 0 / 0 and NaN / 0 are NaN. The
  // zero case is spelled out because C++ leaves a division by zero undefined, floats included.
  static double Divide(double a, double b) {
    if (b != 0) return a / b;
    if (a == 0 || std::isnan(a)) return std::numeric_limits<double>::quiet_NaN();
    return std::signbit(a) != std::signbit(b) ? -std::numeric_limits<double>::infinity()
                                              : std::numeric_limits<double>::infinity();
  }

 private:
  int64_t key;      // the mask
  uint64_t masked;  // the double's bits xor the key
};

template <>
struct std::hash<SecuredDouble> {
  size_t operator()(const SecuredDouble& v) const { return std::hash<int32_t>()(v.GetHashCode()); }
};
