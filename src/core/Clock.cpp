// Calendar arithmetic for DateTime, its round-trip text form, and the system and installed clocks.
#include "core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// A DateTime holds a day number times TicksPerDay plus the ticks within the day, and two
// whole-number routines turn calendar dates into day numbers and back. Parsing checks the text
// first and then builds the value through FromParts; formatting splits the ticks again and goes
// through CivilFromDays. ParseLocal reuses the round-trip parser by appending a zero fraction and
// the current offset. The clock in use is one process-wide pointer that Install swaps, and null
// stands for the shared SystemClock.
constexpr int64_t TicksPerDay = 86400 * TimeSpan::TicksPerSecond;
constexpr int64_t DaysFrom0001To1970 = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years run from March here, so a leap day comes last: 1970-01-01 counts as year 1969, day 306.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are moved down first: -1 gives era -1 and
  // yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int32_t month;
  int32_t day;
};

// Inverse of DaysFromCivil: z = 0 gives era 4, yoe 369, doy 306 and mp 10, hence 1970-01-01.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int32_t d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  const int32_t m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The month must be 1 to 12, as it indexes the table.
int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Rounds towards minus infinity, so -1 over 10 is -1 and not 0; times before an epoch then keep a
// remainder that is not negative.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly count decimal digits at text[pos]; false on anything else.
bool Digits(std::string_view text, size_t pos, size_t count, int64_t& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

const SystemClock& TheSystemClock() {
  static const SystemClock clock;
  return clock;
}

const Clock*& Installed() {
  static const Clock* clock = nullptr;
  return clock;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Rounds to the nearest tick, so 0.1 seconds is exactly 1000000 ticks.
  return TimeSpan{static_cast<int64_t>(std::llround(seconds * TicksPerSecond))};
}

DateTime DateTime::FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                             int64_t fractionTicks, int32_t offsetMinutes_) {
  // 0001-01-01 is day -719162 from DaysFromCivil, so the sum makes it day 0.
  const int64_t days = DaysFromCivil(year, month, day) + DaysFrom0001To1970;
  const int64_t seconds = static_cast<int64_t>(hour) * 3600 + minute * 60 + second;
  return DateTime{days * TicksPerDay + seconds * TimeSpan::TicksPerSecond + fractionTicks, offsetMinutes_};
}

DateTime DateTime::AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }

std::string DateTime::ToRoundTripString() const {
  const int64_t days = FloorDiv(ticks, TicksPerDay);
  const int64_t inDay = ticks - days * TicksPerDay;
  const Civil c = CivilFromDays(days - DaysFrom0001To1970);
  const int64_t secs = inDay / TimeSpan::TicksPerSecond;
  const int64_t fraction = inDay % TimeSpan::TicksPerSecond;
  // The sign is printed on its own, so hours and minutes must come from the magnitude: -210
  // becomes -03:30.
  const int32_t off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char buffer[192];  // room for the widest values the compiler can see, so nothing is ever cut
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%07lld%c%02d:%02d",
                static_cast<long long>(c.year), c.month, c.day, static_cast<long long>(secs / 3600),
                static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60),
                static_cast<long long>(fraction), offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  return buffer;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
  // 0123456789012345678901234567890123
  // yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm
  int64_t year, month, day, hour, minute, second, fraction;
  // The length test has to come before the direct reads of text[4] and later; Digits checks its
  // own bounds.
  if (!Digits(text, 0, 4, year) || text.size() < 28 || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) || text[13] != ':' ||
      !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second) || text[19] != '.' ||
      !Digits(text, 20, 7, fraction)) {
    return std::nullopt;
  }
  // The month range is tested before DaysInMonth runs, which keeps its table index valid.
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(static_cast<int32_t>(year), static_cast<int32_t>(month)) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  int32_t offset = 0;
  if (text.size() == 28 && text[27] == 'Z') {
    offset = 0;
  } else if (text.size() == 33 && (text[27] == '+' || text[27] == '-') && text[30] == ':') {
    int64_t oh, om;
    if (!Digits(text, 28, 2, oh) || !Digits(text, 31, 2, om) || oh > 14 || om > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-03:30" is -(3 * 60 + 30) = -210.
    offset = static_cast<int32_t>(oh * 60 + om) * (text[27] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  return FromParts(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day),
                   static_cast<int32_t>(hour), static_cast<int32_t>(minute), static_cast<int32_t>(second), fraction,
                   offset);
}

const Clock& Clock::Current() {
  const Clock* clock = Installed();
  return clock != nullptr ? *clock : TheSystemClock();
}

const Clock* Clock::Install(const Clock* clock) {
  const Clock* previous = Installed();
  // Only the pointer is kept, so the clock must outlive its installation. A null previous value
  // can be passed back later to restore the system clock.
  Installed() = clock;
  return previous;
}

DateTime SystemClock::Now() const {
  using namespace std::chrono;
  const auto sinceEpoch = system_clock::now().time_since_epoch();
  const int64_t utcTicks =
      duration_cast<duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>>(sinceEpoch).count();
  // Floors so that a fraction of a second before 1970 belongs to the earlier second.
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcTicks, TimeSpan::TicksPerSecond));
  std::tm local{};
  localtime_r(&seconds, &local);
  const int32_t offsetMinutes = static_cast<int32_t>(local.tm_gmtoff / 60);
  // Moves the count to year 1 and adds the offset, which UtcTicks subtracts again.
  const int64_t localTicks =
      utcTicks + DaysFrom0001To1970 * TicksPerDay + static_cast<int64_t>(offsetMinutes) * 60 * TimeSpan::TicksPerSecond;
  return DateTime{localTicks, offsetMinutes};
}

// Relies on system being declared before shift, since it is called here. The difference is between
// instants, so the offset of start does not affect it.
ShiftedClock::ShiftedClock(DateTime start) : shift(start - system.Now()) {}

DateTime ShiftedClock::Now() const { return system.Now().Add(shift); }

std::optional<DateTime> ShiftedClock::ParseLocal(std::string_view text) {
  // 0123456789012345678
  // yyyy-MM-ddTHH:mm:ss
  if (text.size() != 19) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A zero character marks a position that must hold a digit.
    const char separator = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '\0';
    if (separator != '\0' ? text[i] != separator : !digit) return std::nullopt;
  }
  // The round-trip reader checks the calendar (months, days, leap years, hours).
  const int offset = SystemClock().Now().offsetMinutes;
  const int magnitude = offset < 0 ? -offset : offset;
  char zone[32];
  // Appends 14 characters, such as ".0000000+07:00", to reach the 33 that ParseRoundTrip expects.
  std::snprintf(zone, sizeof zone, ".0000000%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return DateTime::ParseRoundTrip(std::string(text) + zone);
}
