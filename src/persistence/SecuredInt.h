// A 32-bit integer kept in memory masked: a key and the value xor that key, so the plain value
// never sits in memory as such. Every read unmasks; every arithmetic result is masked again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "persistence/NumberText.h"
#include "persistence/SecuredOperators.h"

class SecuredInt : public SecuredOperators<SecuredInt, int32_t> {
 public:
  // The class-wide default key: fixed and nonzero; masked values are never persisted.
  static inline int32_t staticKey = 0x2F6B9D43;

  SecuredInt() : SecuredInt(staticKey, 0) {}
  // The conversion from a plain value: masked with a fresh random key.
  SecuredInt(int32_t value) : SecuredInt(RandomKey(), value) {}  // NOLINT: implicit on purpose
  SecuredInt(int32_t key_, int32_t value) : key(key_), masked(value ^ key_) {}
  // "key@masked" as ToSerializedString writes it; any other text gives key = masked = staticKey,
  // so the value is 0.
  explicit SecuredInt(std::string_view serializedString);
  // The value under the class-wide key (what arithmetic results use).
  static SecuredInt Masked(int32_t value) { return SecuredInt(staticKey, value); }

  int32_t Value() const { return key ^ masked; }
  operator int32_t() const { return Value(); }  // NOLINT: the conversion to the plain value
  int32_t Key() const { return key; }
  int32_t MaskedValue() const { return masked; }

  // Re-masks the same value under newKey.
  void ApplyNewKey(int32_t newKey) {
    masked = masked ^ key ^ newKey;
    key = newKey;
  }
  // Replaces staticKey, unless newKey is 0.
  static void SetNewKey(int32_t newKey) {
    if (newKey != 0) staticKey = newKey;
  }
  // Four bytes from the global random source, each r * 255 truncated for r uniform in [0, 1).
  static int32_t RandomKey();

  SecuredInt& operator++() { return *this = Masked(Add(Value(), 1)); }
  SecuredInt operator++(int) {
    const SecuredInt before = *this;
    ++*this;
    return before;
  }
  SecuredInt& operator--() { return *this = Masked(Subtract(Value(), 1)); }
  SecuredInt operator--(int) {
    const SecuredInt before = *this;
    --*this;
    return before;
  }

  friend bool operator==(const SecuredInt& a, const SecuredInt& b) { return a.Value() == b.Value(); }
  template <Plain U>
  friend bool operator==(const SecuredInt& a, U b) {
    return a.Value() == static_cast<int32_t>(b);
  }
  bool Equals(const SecuredInt& other) const { return Value() == other.Value(); }

  int32_t GetHashCode() const { return Value(); }
  std::string ToString() const { return NumberText::Format(static_cast<int64_t>(Value())); }
  std::string ToString(std::string_view format) const {
    return NumberText::Format(static_cast<int64_t>(Value()), format);
  }
  std::string ToString(const NumberFormatInfo& provider) const {
    return NumberText::Format(static_cast<int64_t>(Value()), {}, provider);
  }
  std::string ToString(std::string_view format, const NumberFormatInfo& provider) const {
    return NumberText::Format(static_cast<int64_t>(Value()), format, provider);
  }
  std::string ToSerializedString() const { return std::to_string(key) + "@" + std::to_string(masked); }

  // Arithmetic in 32-bit two's complement: sums and products wrap; division by zero is an error
  // (one line) that answers 0.
  static int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t Subtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  static int32_t Multiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  }
  static int32_t Divide(int32_t a, int32_t b);

 private:
  int32_t key;     // the mask
  int32_t masked;  // value xor key
};

template <>
struct std::hash<SecuredInt> {
  size_t operator()(const SecuredInt& v) const { return std::hash<int32_t>()(v.GetHashCode()); }
};
