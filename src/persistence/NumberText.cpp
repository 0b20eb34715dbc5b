// Number formatting on exact decimal digits: a float's full binary value is expanded once, so
// rounding for a pattern never suffers from a second, inexact rounding.
#include "persistence/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

NumberFormatInfo& CurrentInfo() {
  static NumberFormatInfo info;
  return info;
}

// A finite number as sign, whole digits (no leading zeros; empty for zero) and fraction digits.
struct Decimal {
  bool negative = false;
  std::string whole;
  std::string fraction;

  bool IsZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

Decimal FromDigits(bool negative, std::string_view text) {
  Decimal d;
  d.negative = negative;
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  d.whole = std::string(whole);
  if (point != std::string_view::npos) {
    std::string_view fraction = text.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    d.fraction = std::string(fraction);
  }
  return d;
}

Decimal Exact(double value) {
  // A double's exact expansion has at most 1074 fractional and 309 whole digits.
  static thread_local char buffer[1600];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 1080);
  return FromDigits(std::signbit(value), std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

Decimal Exact(uint64_t value, bool negative) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return FromDigits(negative, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

uint64_t Magnitude(int64_t value) {
  return value < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// Keeps digits fraction digits, rounding the rest to nearest with halves away from zero.
void Round(Decimal& d, size_t digits) {
  if (d.fraction.size() <= digits) return;
  const bool up = d.fraction[digits] >= '5';
  d.fraction.resize(digits);
  if (!up) return;
  for (size_t i = d.fraction.size(); i-- > 0;) {
    if (d.fraction[i] != '9') {
      ++d.fraction[i];
      return;
    }
    d.fraction[i] = '0';
  }
  for (size_t i = d.whole.size(); i-- > 0;) {
    if (d.whole[i] != '9') {
      ++d.whole[i];
      return;
    }
    d.whole[i] = '0';
  }
  d.whole.insert(d.whole.begin(), '1');
}

std::string Group(const std::string& whole, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += separator;
    out += whole[i];
  }
  return out;
}

// Fixed notation with exactly digits fraction digits (F and N).
std::string Fixed(Decimal d, size_t digits, bool group, const NumberFormatInfo& info) {
  Round(d, digits);
  d.fraction.resize(digits, '0');
  std::string whole = d.whole.empty() ? "0" : d.whole;
  if (group) whole = Group(whole, info.groupSeparator);
  std::string out = d.negative && !d.IsZero() ? info.negativeSign : "";
  out += whole;
  if (digits > 0) out += info.decimalSeparator + d.fraction;
  return out;
}

std::string Pattern(Decimal d, std::string_view pattern, const NumberFormatInfo& info) {
  const size_t first = pattern.find_first_of("0#.");
  const size_t last = pattern.find_last_of("0#.");
  if (first == std::string_view::npos) return std::string(pattern);
  const std::string_view prefix = pattern.substr(0, first);
  const std::string_view suffix = pattern.substr(last + 1);
  const std::string_view body = pattern.substr(first, last - first + 1);
  const size_t point = body.find('.');
  const std::string_view wholePart = body.substr(0, point);
  const std::string_view fractionPart = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);

  size_t minWhole = 0;
  for (char c : wholePart) minWhole += c == '0';
  const bool group = wholePart.find(',') != std::string_view::npos;
  size_t minFraction = 0, maxFraction = 0;
  for (char c : fractionPart) {
    if (c == '0')
      minFraction = ++maxFraction;
    else if (c == '#')
      ++maxFraction;
  }

  Round(d, maxFraction);
  std::string fraction = d.fraction;
  while (fraction.size() > minFraction && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  fraction.resize(std::max(fraction.size(), minFraction), '0');
  std::string whole = d.whole;
  if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
  if (group) whole = Group(whole, info.groupSeparator);

  const bool zero = d.IsZero();
  std::string out(prefix);
  if (d.negative && !zero) out += info.negativeSign;
  out += whole;
  if (!fraction.empty()) out += info.decimalSeparator + fraction;
  if (whole.empty() && fraction.empty()) out += "0";  // "#" of zero still shows one digit
  out += suffix;
  return out;
}

// The shortest digits that read back to the value, in fixed or exponent form.
template <class F>
std::string Shortest(F value, int exponentFrom, const NumberFormatInfo& info) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);

  std::string out = std::signbit(value) ? info.negativeSign : "";
  if (exponent >= exponentFrom || exponent < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += info.decimalSeparator + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0" + info.decimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const size_t wholeDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
      out += digits + std::string(wholeDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, wholeDigits) + info.decimalSeparator + digits.substr(wholeDigits);
    }
  }
  return out;
}

// A standard format: a letter and an optional precision of up to two digits.
struct Standard {
  char letter;
  std::optional<size_t> precision;
};

std::optional<Standard> ParseStandard(std::string_view format) {
  if (format.empty() || format.size() > 3) return std::nullopt;
  const char letter = static_cast<char>(format[0] & ~0x20);  // upper case
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  if (format.size() == 1) return Standard{letter, std::nullopt};
  size_t precision = 0;
  const auto result = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
  if (result.ec != std::errc() || result.ptr != format.data() + format.size()) return std::nullopt;
  return Standard{letter, precision};
}

std::string Integer(uint64_t magnitude, bool negative, std::string_view format, const NumberFormatInfo& info) {
  const Decimal d = Exact(magnitude, negative);
  if (const auto s = ParseStandard(format)) {
    switch (s->letter) {
      case 'D': {
        std::string digits = d.whole.empty() ? "0" : d.whole;
        if (s->precision && digits.size() < *s->precision) digits.insert(0, *s->precision - digits.size(), '0');
        return (negative && magnitude != 0 ? info.negativeSign : "") + digits;
      }
      case 'F':
        return Fixed(d, s->precision.value_or(2), false, info);
      case 'N':
        return Fixed(d, s->precision.value_or(2), true, info);
      default:
        return (negative && magnitude != 0 ? info.negativeSign : "") + (d.whole.empty() ? "0" : d.whole);
    }
  }
  if (format.empty()) return (negative && magnitude != 0 ? info.negativeSign : "") + (d.whole.empty() ? "0" : d.whole);
  return Pattern(d, format, info);
}

template <class F>
std::string Floating(F value, int exponentFrom, std::string_view format, const NumberFormatInfo& info) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? info.negativeSign + "Infinity" : "Infinity";
  if (format.empty()) return Shortest(value, exponentFrom, info);
  if (const auto s = ParseStandard(format)) {
    switch (s->letter) {
      case 'F':
        return Fixed(Exact(static_cast<double>(value)), s->precision.value_or(2), false, info);
      case 'N':
        return Fixed(Exact(static_cast<double>(value)), s->precision.value_or(2), true, info);
      default:
        return Shortest(value, exponentFrom, info);
    }
  }
  return Pattern(Exact(static_cast<double>(value)), format, info);
}

}  // namespace

const NumberFormatInfo& NumberFormatInfo::Current() { return CurrentInfo(); }
void NumberFormatInfo::SetCurrent(NumberFormatInfo info) { CurrentInfo() = std::move(info); }

namespace NumberText {

std::string Format(int64_t value, std::string_view format, const NumberFormatInfo& info) {
  return Integer(Magnitude(value), value < 0, format, info);
}

std::string Format(uint64_t value, std::string_view format, const NumberFormatInfo& info) {
  return Integer(value, false, format, info);
}

std::string Format(double value, std::string_view format, const NumberFormatInfo& info) {
  return Floating(value, 15, format, info);
}

std::string Format(float value, std::string_view format, const NumberFormatInfo& info) {
  return Floating(value, 7, format, info);
}

}  // namespace NumberText
