// Masked numbers: the value survives every re-keying and never sits in memory as such,
// arithmetic is the plain type's, and SecuredDouble prints with the suffix tables.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "core/Debug.h"
#include "core/Random.h"
#include "persistence/NumberText.h"
#include "persistence/SecuredDouble.h"
#include "persistence/SecuredFloat.h"
#include "persistence/SecuredInt.h"
#include "persistence/SecuredLong.h"

// Exercises the four masked number types, which hold a key and a masked value and recover the
// plain number from the two. Values are built under different keys so that a result's key shows
// where it came from: arithmetic answers under the class-wide staticKey, while Min, Max and Clamp
// hand back an operand with its own key. Static keys and the unit table are shared between tests,
// so a test that changes them resets them before it ends.
TEST(SecuredNumbersTest, SerialisedTextIsKeyAtMasked) {
  const SecuredInt parsed("12@7");
  EXPECT_EQ(parsed.Key(), 12);
  EXPECT_EQ(parsed.Value(), 12 ^ 7);
  const SecuredInt original(0x1234, -99);
  EXPECT_EQ(SecuredInt(original.ToSerializedString()).Value(), -99);
  EXPECT_EQ(SecuredInt(original.ToSerializedString()).Key(), 0x1234);

  // Each text breaks the key@masked form through a missing part, a stray character, a third part,
  // a leading space, or 99999999999, which no int32_t can hold. The result is 0 under the class
  // key, not a half-read value.
  for (const char* text : {"", "12", "12@", "@7", "a@7", "12@7x", "99999999999@1", "1@2@3", " 1@2"}) {
    const SecuredInt bad{std::string_view(text)};
    EXPECT_EQ(bad.Value(), 0) << text;
    EXPECT_EQ(bad.Key(), SecuredInt::staticKey) << text;
  }
}

TEST(SecuredNumbersTest, ConversionAndConstructorAgreeOnTheValueNotTheKey) {
  // Fixes the random sequence, so the key drawn for converted is the same on each run and the key
  // comparison below cannot fail by chance.
  Random::InitState(7);
  const SecuredInt converted = 5;  // a fresh random key
  const SecuredInt constructed = SecuredInt::Masked(5);
  EXPECT_TRUE(converted == constructed);
  EXPECT_TRUE(converted.Equals(constructed));
  EXPECT_NE(converted.Key(), constructed.Key());
  EXPECT_EQ(constructed.Key(), SecuredInt::staticKey);
  EXPECT_NE(converted.MaskedValue(), 5);  // the plain value is not what sits in memory
}

TEST(SecuredNumbersTest, NewKeysKeepTheValue) {
  SecuredInt i(77, 1000);
  i.ApplyNewKey(0x0F0F0F0F);
  EXPECT_EQ(i.Value(), 1000);
  EXPECT_EQ(i.Key(), 0x0F0F0F0F);
  SecuredLong l(5, -1234567890123);
  l.ApplyNewKey(-42);
  EXPECT_EQ(l.Value(), -1234567890123);
  SecuredFloat f(9, 2.5f);
  f.ApplyNewKey(0x7777777700000001);
  EXPECT_EQ(f.Value(), 2.5f);
  SecuredDouble d(9, -0.1);
  d.ApplyNewKey(123456789);
  EXPECT_EQ(d.Value(), -0.1);

  const int32_t before = SecuredInt::staticKey;
  // A zero key is ignored; under exclusive or it would leave the stored value equal to the plain
  // one.
  SecuredInt::SetNewKey(0);
  EXPECT_EQ(SecuredInt::staticKey, before);
  SecuredInt::SetNewKey(31);
  EXPECT_EQ((SecuredInt::Masked(4) + SecuredInt::Masked(5)).Key(), 31);
  // staticKey outlives this test, so the saved key goes back for the tests that run later.
  SecuredInt::SetNewKey(before);
  const int64_t doubleKey = SecuredDouble::staticKey;
  SecuredDouble::SetNewKey(0);
  EXPECT_EQ(SecuredDouble::staticKey, doubleKey);
  EXPECT_EQ(SecuredFloat::staticKey, SecuredDouble::staticKey);  // the two float types start alike
}

TEST(SecuredNumbersTest, ArithmeticIsThePlainTypesAndResultsUseTheClassKey) {
  const SecuredInt a(3, -7), b(4, 2);
  //  expression          expected
  EXPECT_EQ((a + b).Value(), -5);
  EXPECT_EQ((a - b).Value(), -9);
  EXPECT_EQ((a * b).Value(), -14);
  EXPECT_EQ((a / b).Value(), -3);  // integer division truncates towards zero
  EXPECT_EQ((a + 10).Value(), 3);
  EXPECT_EQ((10 - a).Value(), 17);
  EXPECT_EQ((a / b).Key(), SecuredInt::staticKey);
  EXPECT_EQ((SecuredInt::Masked(INT_MAX) + 1).Value(), INT_MIN);  // wraps, as the stored ints do
  // The true quotient, 2147483648, does not fit an int32_t, and C++ leaves the plain division
  // undefined, so the wrapped result has to come from the operator itself.
  EXPECT_EQ((SecuredInt::Masked(INT_MIN) / -1).Value(), INT_MIN);

  SecuredInt counter = SecuredInt::Masked(9);
  EXPECT_EQ((counter++).Value(), 9);
  EXPECT_EQ((++counter).Value(), 11);
  EXPECT_EQ((--counter).Value(), 10);
  EXPECT_EQ(counter.Key(), SecuredInt::staticKey);

  ScopedLogCapture log;
  // Integers have no infinity, so division by zero yields 0 and one error line; the int and long
  // cases together make two.
  EXPECT_EQ((a / SecuredInt::Masked(0)).Value(), 0);
  EXPECT_EQ((SecuredLong(9) / SecuredLong(0)).Value(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  EXPECT_EQ((SecuredLong(int64_t{1} << 40) * 4).Value(), int64_t{1} << 42);
  EXPECT_EQ(SecuredLong(-5).Value(), -5);                  // from a 32-bit int, sign-extended
  EXPECT_EQ(SecuredLong(SecuredInt(99, -6)).Value(), -6);  // and from a SecuredInt
  EXPECT_EQ((SecuredFloat(1.5f) * SecuredFloat(3.0f)).Value(), 4.5f);
  EXPECT_EQ((SecuredDouble(1.0) / 8.0).Value(), 0.125);
  EXPECT_TRUE(std::isinf((SecuredDouble(1.0) / 0.0).Value()));
  // Division by zero gives what IEEE gives: the quotient's signed infinity, or NaN for 0 / 0.
  EXPECT_EQ((SecuredDouble(-2.0) / 0.0).Value(), -std::numeric_limits<double>::infinity());
  // Negative zero carries a sign, so a positive dividend gives negative infinity, while -3 by -0
  // further down gives positive infinity.
  EXPECT_EQ((SecuredDouble(2.0) / -0.0).Value(), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan((SecuredDouble(0.0) / 0.0).Value()));
  EXPECT_EQ((SecuredFloat(3.0f) / 0.0f).Value(), std::numeric_limits<float>::infinity());
  EXPECT_EQ((SecuredFloat(-3.0f) / -0.0f).Value(), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan((SecuredFloat(0.0f) / 0.0f).Value()));
  EXPECT_EQ(SecuredFloat(2.0f).Pow(10.0f).Value(), 1024.0f);
  EXPECT_EQ(SecuredDouble(9.0).Pow(0.5).Value(), 3.0);
}

TEST(SecuredNumbersTest, ComparisonsAndChoicesKeepTheOperand) {
  const SecuredInt low(111, 2), high(222, 8);
  EXPECT_TRUE(low < high && high > low && low <= low && high >= high && low != high && low < 3 && 9 > high);
  EXPECT_EQ(SecuredInt::Max(low, high).Key(), 222);
  EXPECT_EQ(SecuredInt::Min(low, high).Key(), 111);
  // 50 is above high, so high itself comes back with key 222; -50 gives low with 111, while 5 lies
  // within the range and keeps its own key 1.
  EXPECT_EQ(SecuredInt::Clamp(SecuredInt(1, 50), low, high).Key(), 222);
  EXPECT_EQ(SecuredInt::Clamp(SecuredInt(1, -50), low, high).Key(), 111);
  EXPECT_EQ(SecuredInt::Clamp(SecuredInt(1, 5), low, high).Key(), 1);
  const SecuredDouble x(1, 4.0), y(2, 4.0);
  EXPECT_EQ(SecuredDouble::Min(x, y).Key(), 1);  // a tie gives a
  EXPECT_EQ(SecuredFloat::Min(SecuredFloat(1, 4.0f), SecuredFloat(2, 4.0f)).Key(), 1);
  EXPECT_EQ(SecuredDouble::Max(x, y).Key(), 2);
}

TEST(SecuredNumbersTest, RoundingAndItsNeighbours) {
  //  value   Round  Floor  Ceiling
  const double cases[][4] = {{2.5, 2, 2, 3}, {3.5, 4, 3, 4}, {-2.5, -2, -3, -2}, {-2.6, -3, -3, -2}, {0.49, 0, 0, 1}};
  for (const auto& c : cases) {
    const SecuredDouble v(c[0]);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(v.Round().Value(), c[1]) << c[0];
    EXPECT_EQ(v.Floor().Value(), c[2]) << c[0];
    EXPECT_EQ(v.Ceiling().Value(), c[3]) << c[0];
    EXPECT_EQ(v.Ceil().Value(), c[3]) << c[0];
  }
}

TEST(SecuredNumbersTest, EqualValuesHashAlikeWhateverTheirKeys) {
  EXPECT_EQ(SecuredInt(1, 42).GetHashCode(), SecuredInt(2, 42).GetHashCode());
  EXPECT_EQ(SecuredLong(1, int64_t{1} << 33).GetHashCode(), SecuredLong(7, int64_t{1} << 33).GetHashCode());
  // 0.0 and -0.0 compare equal but differ in their bits, so hashing the raw bits would break the
  // rule that equal values share a hash.
  EXPECT_EQ(SecuredFloat(0.0f).GetHashCode(), SecuredFloat(-0.0f).GetHashCode());
  EXPECT_EQ(SecuredDouble(1, 0.0).GetHashCode(), SecuredDouble(2, -0.0).GetHashCode());
  std::unordered_set<SecuredInt> set{SecuredInt(1, 5), SecuredInt(2, 5), SecuredInt(3, 6)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(SecuredNumbersTest, TheSuffixTables) {
  const auto& u0 = SecuredDouble::Unit0();
  ASSERT_EQ(u0.size(), 120u);
  //  index  exponent  name
  const struct {
    size_t index;
    int exponent;
    const char* name;
  } rows0[] = {{0, 0, ""},     {1, 3, "K"},      {4, 12, "T"},     {5, 15, "aa"},   {30, 90, "az"},
               {31, 93, "bb"}, {102, 306, "dz"}, {103, 309, "ee"}, {119, 357, "eu"}};
  // The rows follow exponent = index * 3, as in 102 * 3 = 306. A group of two-letter names starts
  // at its own doubled letter, so az at 30 is followed by bb at 31, and dz at 102 by ee at 103.
  for (const auto& r : rows0) {
    EXPECT_EQ(u0[r.index].exponent, r.exponent) << r.index;
    EXPECT_EQ(u0[r.index].name, r.name) << r.index;
  }
  const auto& u1 = SecuredDouble::Unit1();
  ASSERT_EQ(u1.size(), 304u);
  EXPECT_EQ(u1[3].name, "B");
  EXPECT_EQ(u1[5].exponent, 15);
  EXPECT_EQ(u1[5].name, "e15");
  EXPECT_EQ(u1[303].exponent, 313);
  EXPECT_EQ(u1[303].name, "e313");
  EXPECT_EQ(SecuredDouble::InfinityUnit().name, "(VeryBIG)");
}

TEST(SecuredNumbersTest, ValuesPrintWithTheirSuffix) {
  //  table  value                     formatted         rounded
  const struct {
    int table;
    double value;
    const char* formatted;
    const char* rounded;
  } cases[] = {
      {0, 999, "999", "999"},
      {0, 1234567, "1.23M", "1M"},
      {0, -1234567, "-1.23M", "-1M"},
      {0, 1e15, "1aa", "1aa"},
      {0, 0, "0", "0"},
      {0, 0.5, "0.5", "1"},  // the pattern rounds halves away from zero
      {0, 0.001, "0", "0"},  // below one the Zero unit
      {0, 1.5e308, "150dz", "150dz"},
      {1, 1e20, "1e20", "1e20"},
      {1, 1e14, "100T", "100T"},
      {1, 2.5e16, "2.5e16", "3e16"},
      {1, 999, "999", "999"},
      {0, std::numeric_limits<double>::infinity(), "Infinity or NaN", "Infinity or NaN"},
      {1, std::nan(""), "Infinity or NaN", "Infinity or NaN"},
  };
  for (const auto& c : cases) {
    // The table is a static choice for the whole class, so it has to be set before the value is
    // printed. In table 0, 1234567 is 1.234567 million, shown as 1.23M or 1M. In table 1, 2.5e16
    // takes the unit e16 and rounds to 3e16, while 1e14 stays 100T because no unit lies between
    // exponents 12 and 15.
    SecuredDouble::SetUnit(c.table);
    const SecuredDouble v(c.value);
    EXPECT_EQ(v.FormattedString(), c.formatted) << c.value;
    EXPECT_EQ(v.RoundedString(), c.rounded) << c.value;
  }
  SecuredDouble::SetUnit(7);  // any nonzero value selects Unit1
  EXPECT_EQ(SecuredDouble::unitFinder, 1);
  SecuredDouble::SetUnit(0);
}

TEST(SecuredNumbersTest, PlainTextOfTheValues) {
  //  text                                                 expected
  EXPECT_EQ(SecuredInt(3, -42).ToString(), "-42");
  EXPECT_EQ(SecuredInt(3, 5).ToString("D3"), "005");
  EXPECT_EQ(SecuredInt(3, -5).ToString("D3"), "-005");
  EXPECT_EQ(SecuredLong(1234567).ToString("N0"), "1,234,567");
  // Text formats round halves away from zero, so 1234.5 prints as 1,235, where Round() goes to the
  // even 1234.
  EXPECT_EQ(SecuredDouble(1234.5).ToString("N0"), "1,235");
  EXPECT_EQ(SecuredDouble(0.125).ToString("F2"), "0.13");
  EXPECT_EQ(SecuredDouble(1e20).ToString(), "1E+20");
  EXPECT_EQ(SecuredDouble(123456789012345.0).ToString(), "123456789012345");
  EXPECT_EQ(SecuredDouble(0.0001).ToString(), "0.0001");
  EXPECT_EQ(SecuredDouble(0.00001).ToString(), "1E-05");
  EXPECT_EQ(SecuredDouble(0.1).ToString(), "0.1");
  EXPECT_EQ(SecuredFloat(0.1f).ToString(), "0.1");
  // 1e7 has eight digits, one too many for the float's plain form, so it switches to an exponent;
  // the seven digits of 1234567 still print in full.
  EXPECT_EQ(SecuredFloat(1e7f).ToString(), "1E+07");
  EXPECT_EQ(SecuredFloat(1234567.0f).ToString(), "1234567");
  EXPECT_EQ(SecuredDouble(-0.0).ToString(), "-0");
  EXPECT_EQ(SecuredDouble(2.0).ToString("0.00"), "2.00");
  EXPECT_EQ(SecuredDouble(0.5).ToString("#.##"), ".5");
  // Two decimals round 9.999 up to 10.00, and the # places then drop their zeros along with the
  // separator.
  EXPECT_EQ(SecuredDouble(9.999).ToString("0.##"), "10");
  EXPECT_EQ(SecuredDouble(42.0).ToString("0 pts"), "42 pts");
  NumberFormatInfo comma;
  comma.decimalSeparator = ",";
  comma.groupSeparator = ".";
  EXPECT_EQ(SecuredDouble(1234.5).ToString("N1", comma), "1.234,5");
  EXPECT_EQ(SecuredFloat(1.5f).ToString(comma), "1,5");
  EXPECT_EQ(SecuredDouble(-std::numeric_limits<double>::infinity()).ToString(), "-Infinity");
}
