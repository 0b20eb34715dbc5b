// A 64-bit integer kept in memory masked under a 64-bit key; converts from a plain 32-bit
// integer and from a SecuredInt by sign extension.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "persistence/NumberText.h"
#include "persistence/SecuredInt.h"
#include "persistence/SecuredOperators.h"

class SecuredLong : public SecuredOperators<SecuredLong, int64_t> {
 public:
  // The class-wide default key: fixed and nonzero.
  static inline int64_t staticKey = 0x6F1D2C3B4A596877;

  SecuredLong() : SecuredLong(staticKey, 0) {}
  SecuredLong(int64_t value) : SecuredLong(staticKey, value) {}             // NOLINT: the conversion from T
  SecuredLong(int32_t value) : SecuredLong(static_cast<int64_t>(value)) {}  // NOLINT: sign-extended
  SecuredLong(const SecuredInt& value) : SecuredLong(static_cast<int64_t>(value.Value())) {}  // NOLINT
  SecuredLong(int64_t key_, int64_t value) : key(key_), masked(value ^ key_) {}
  static SecuredLong Masked(int64_t value) { return SecuredLong(staticKey, value); }

  int64_t Value() const { return key ^ masked; }
  operator int64_t() const { return Value(); }  // NOLINT: the conversion to the plain value
  int64_t Key() const { return key; }
  int64_t MaskedValue() const { return masked; }

  void ApplyNewKey(int64_t newKey) {
    masked = masked ^ key ^ newKey;
    key = newKey;
  }
  static void SetNewKey(int64_t newKey) {
    if (newKey != 0) staticKey = newKey;
  }

  SecuredLong& operator++() { return *this = Masked(Add(Value(), 1)); }
  SecuredLong operator++(int) {
    const SecuredLong before = *this;
    ++*this;
    return before;
  }
  SecuredLong& operator--() { return *this = Masked(Subtract(Value(), 1)); }
  SecuredLong operator--(int) {
    const SecuredLong before = *this;
    --*this;
    return before;
  }

  friend bool operator==(const SecuredLong& a, const SecuredLong& b) { return a.Value() == b.Value(); }
  template <Plain U>
  friend bool operator==(const SecuredLong& a, U b) {
    return a.Value() == static_cast<int64_t>(b);
  }
  bool Equals(const SecuredLong& other) const { return Value() == other.Value(); }

  int32_t GetHashCode() const {
    const int64_t v = Value();
    return static_cast<int32_t>(v) ^ static_cast<int32_t>(v >> 32);
  }
  std::string ToString() const { return NumberText::Format(Value()); }
  std::string ToString(std::string_view format) const { return NumberText::Format(Value(), format); }
  std::string ToString(const NumberFormatInfo& provider) const { return NumberText::Format(Value(), {}, provider); }
  std::string ToString(std::string_view format, const NumberFormatInfo& provider) const {
    return NumberText::Format(Value(), format, provider);
  }

  // 64-bit two's complement: sums and products wrap; division by zero is an error (one line), 0.
  static int64_t Add(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
  }
  static int64_t Subtract(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
  }
  static int64_t Multiply(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
  }
  static int64_t Divide(int64_t a, int64_t b);

 private:
  int64_t key;     // the mask
  int64_t masked;  // value xor key
};

template <>
struct std::hash<SecuredLong> {
  size_t operator()(const SecuredLong& v) const { return std::hash<int32_t>()(v.GetHashCode()); }
};
