// The masked double's random keys, its two suffix tables and the search for a value's unit.
#include "persistence/SecuredDouble.h"

#include <cmath>

#include "persistence/SecuredFloat.h"

int64_t SecuredDouble::RandomKey() { return SecuredFloat::RandomKey(); }

namespace {

// The five entries both tables start with.
std::vector<SecuredDouble::Unit> CommonUnits() { return {{0, ""}, {3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}}; }

// floor(log10(|v|)) as an integer; none for 0 and NaN, whose unit is Zero, and the largest int
// for an infinity, whose unit is Infinity.
int Magnitude(double v) {
  const double f = std::floor(std::log10(std::fabs(v)));
  if (std::isnan(f) || f < -400.0) return -1000;
  if (f > 400.0) return 1000;
  return static_cast<int>(f);
}

}  // namespace

const std::vector<SecuredDouble::Unit>& SecuredDouble::Unit0() {
  static const std::vector<Unit> units = [] {
    std::vector<Unit> u = CommonUnits();
    // "aa" ... "az", "bb" ... "bz", ...: the second letter runs from the first up to "z".
    for (char first = 'a'; u.size() < 120; ++first) {
      for (char second = first; second <= 'z' && u.size() < 120; ++second) {
        u.push_back({static_cast<int>(u.size()) * 3, std::string{first, second}});
      }
    }
    return u;
  }();
  return units;
}

const std::vector<SecuredDouble::Unit>& SecuredDouble::Unit1() {
  static const std::vector<Unit> units = [] {
    std::vector<Unit> u = CommonUnits();
    for (int exponent = 15; exponent <= 313; ++exponent) {
      std::string name = "e";  // appended, not "e" + ...: GCC 12 warns falsely on that form when optimising
      name += std::to_string(exponent);
      u.push_back({exponent, std::move(name)});
    }
    return u;
  }();
  return units;
}

const SecuredDouble::Unit& SecuredDouble::InfinityUnit() {
  static const Unit unit{0, "(VeryBIG)"};
  return unit;
}

const SecuredDouble::Unit& SecuredDouble::ZeroUnit() {
  static const Unit unit{0, ""};
  return unit;
}

const SecuredDouble::Unit& SecuredDouble::FindUnit() const {
  const int f = Magnitude(Value());
  if (unitFinder == 0) {
    const int e = f / 3 * 3;  // towards zero, as integer division does
    if (e < 0) return ZeroUnit();
    const size_t index = static_cast<size_t>(e / 3);
    return index >= Unit0().size() ? InfinityUnit() : Unit0()[index];
  }
  const int e = f < 15 ? f / 3 * 3 : f;
  if (e < 0) return ZeroUnit();
  if (e <= 14) return Unit1()[static_cast<size_t>(e / 3)];
  if (e >= 309) return InfinityUnit();
  return Unit1()[static_cast<size_t>(e - 10)];
}

std::string SecuredDouble::ToString(const Unit& unit, std::string_view format) const {
  const double v = Value();
  if (!std::isfinite(v)) return "Infinity or NaN";
  return NumberText::Format(v / std::pow(10.0, unit.exponent), format) + unit.name;
}
