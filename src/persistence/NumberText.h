// Numbers as text the way the masked numbers print them: shortest round-trip by default, and the
// format strings the game uses ("0.##", "0.", "F2", "N0", "D3", ...), with the separators of a
// number format (the invariant one unless the app installs the device's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct NumberFormatInfo {
  std::string decimalSeparator = ".";  // between the whole and the fractional digits
  std::string groupSeparator = ",";    // between groups of three whole digits (",", "N")
  std::string negativeSign = "-";

  // The format "the current culture" stands for; the invariant one until SetCurrent.
  static const NumberFormatInfo& Current();
  static void SetCurrent(NumberFormatInfo info);
};

namespace NumberText {

// An empty format is the shortest text: integers in decimal; floats with the fewest digits that
// read back to the same value, in exponent form ("1E+20") from 10^15 on (10^7 for 32-bit floats)
// and below 10^-4. Standard formats: D[n] (integers), F[n], N[n], G, R. Anything else is a custom
// pattern of '0' (a digit always shown), '#' (a digit shown when significant), one '.', and ','
// between whole-digit placeholders (grouping); other characters are copied. Rounding for a
// pattern is to nearest with halves away from zero, on the exact value.
std::string Format(int64_t value, std::string_view format = {},
                   const NumberFormatInfo& info = NumberFormatInfo::Current());
std::string Format(uint64_t value, std::string_view format = {},
                   const NumberFormatInfo& info = NumberFormatInfo::Current());
std::string Format(double value, std::string_view format = {},
                   const NumberFormatInfo& info = NumberFormatInfo::Current());
std::string Format(float value, std::string_view format = {},
                   const NumberFormatInfo& info = NumberFormatInfo::Current());

}  // namespace NumberText
