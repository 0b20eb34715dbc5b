// The operator set every masked number shares: arithmetic on the plain values with the result
// masked under the class-wide key, and comparisons of the plain values, each also against T.
#pragma once

#include <type_traits>

// A plain number on the other side of an operator. Taking any arithmetic type (not just T) keeps
// "secured * 4" from being ambiguous with the built-in operators that the conversion to T offers.
template <class U>
concept Plain = std::is_arithmetic_v<U>;

// D provides Value() and static D Masked(T) (the value under the class-wide key), and static
// Add, Subtract, Multiply, Divide on T, so integer types can wrap and refuse division by zero.
template <class D, class T>
class SecuredOperators {
 public:
  friend D operator+(const D& a, const D& b) { return D::Masked(D::Add(a.Value(), b.Value())); }
  template <Plain U>
  friend D operator+(const D& a, U b) {
    return D::Masked(D::Add(a.Value(), static_cast<T>(b)));
  }
  template <Plain U>
  friend D operator+(U a, const D& b) {
    return D::Masked(D::Add(static_cast<T>(a), b.Value()));
  }
  friend D operator-(const D& a, const D& b) { return D::Masked(D::Subtract(a.Value(), b.Value())); }
  template <Plain U>
  friend D operator-(const D& a, U b) {
    return D::Masked(D::Subtract(a.Value(), static_cast<T>(b)));
  }
  template <Plain U>
  friend D operator-(U a, const D& b) {
    return D::Masked(D::Subtract(static_cast<T>(a), b.Value()));
  }
  friend D operator*(const D& a, const D& b) { return D::Masked(D::Multiply(a.Value(), b.Value())); }
  template <Plain U>
  friend D operator*(const D& a, U b) {
    return D::Masked(D::Multiply(a.Value(), static_cast<T>(b)));
  }
  template <Plain U>
  friend D operator*(U a, const D& b) {
    return D::Masked(D::Multiply(static_cast<T>(a), b.Value()));
  }
  friend D operator/(const D& a, const D& b) { return D::Masked(D::Divide(a.Value(), b.Value())); }
  template <Plain U>
  friend D operator/(const D& a, U b) {
    return D::Masked(D::Divide(a.Value(), static_cast<T>(b)));
  }
  template <Plain U>
  friend D operator/(U a, const D& b) {
    return D::Masked(D::Divide(static_cast<T>(a), b.Value()));
  }

  friend bool operator<(const D& a, const D& b) { return a.Value() < b.Value(); }
  template <Plain U>
  friend bool operator<(const D& a, U b) {
    return a.Value() < static_cast<T>(b);
  }
  template <Plain U>
  friend bool operator<(U a, const D& b) {
    return a < b.Value();
  }
  friend bool operator>(const D& a, const D& b) { return a.Value() > b.Value(); }
  template <Plain U>
  friend bool operator>(const D& a, U b) {
    return a.Value() > static_cast<T>(b);
  }
  template <Plain U>
  friend bool operator>(U a, const D& b) {
    return a > b.Value();
  }
  friend bool operator<=(const D& a, const D& b) { return a.Value() <= b.Value(); }
  template <Plain U>
  friend bool operator<=(const D& a, U b) {
    return a.Value() <= static_cast<T>(b);
  }
  template <Plain U>
  friend bool operator<=(U a, const D& b) {
    return a <= b.Value();
  }
  friend bool operator>=(const D& a, const D& b) { return a.Value() >= b.Value(); }
  template <Plain U>
  friend bool operator>=(const D& a, U b) {
    return a.Value() >= static_cast<T>(b);
  }
  template <Plain U>
  friend bool operator>=(U a, const D& b) {
    return a >= b.Value();
  }

  // Return one of the operands unchanged, key included.
  static D Max(const D& a, const D& b) { return a > b ? a : b; }
  static D Min(const D& a, const D& b) { return a > b ? b : a; }
  static D Clamp(const D& value, const D& min, const D& max) { return value < min ? min : value > max ? max : value; }
};
