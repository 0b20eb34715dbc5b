// The local clock: wall-clock date-times with their UTC offset, time spans, the "O" round-trip
// text form, and an injectable clock so tests can set and advance "now".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A length of time in ticks of 100 ns.
struct TimeSpan {
  static constexpr int64_t TicksPerSecond = 10000000;

  int64_t ticks = 0;  // signed length, in 100 ns units; default zero

  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromTicks(int64_t t) { return TimeSpan{t}; }

  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double TotalMinutes() const { return TotalSeconds() / 60.0; }
  double TotalHours() const { return TotalSeconds() / 3600.0; }
  // Components of the span, truncated towards zero like a clock face: 0..23, 0..59, 0..59.
  int64_t Days() const { return ticks / (86400 * TicksPerSecond); }
  int32_t Hours() const { return static_cast<int32_t>((ticks / (3600 * TicksPerSecond)) % 24); }
  int32_t Minutes() const { return static_cast<int32_t>((ticks / (60 * TicksPerSecond)) % 60); }
  int32_t Seconds() const { return static_cast<int32_t>((ticks / TicksPerSecond) % 60); }

  auto operator<=>(const TimeSpan&) const = default;
  TimeSpan operator-(TimeSpan other) const { return TimeSpan{ticks - other.ticks}; }
  TimeSpan operator+(TimeSpan other) const { return TimeSpan{ticks + other.ticks}; }
};

// A local date and time (ticks since 0001-01-01T00:00 on the local wall clock) together with the
// UTC offset that was in force, so two date-times compare as instants even across a zone change.
struct DateTime {
  int64_t ticks = 0;          // local wall-clock time, 100 ns units since 0001-01-01T00:00:00
  int32_t offsetMinutes = 0;  // local time minus UTC, in minutes (+420 for UTC+07:00)

  // Builds a date-time from its calendar parts; no range check beyond what the text form needs.
  static DateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            int64_t fractionTicks, int32_t offsetMinutes);

  int64_t UtcTicks() const { return ticks - static_cast<int64_t>(offsetMinutes) * 60 * TimeSpan::TicksPerSecond; }
  DateTime AddSeconds(double seconds) const;
  DateTime Add(TimeSpan span) const { return DateTime{ticks + span.ticks, offsetMinutes}; }
  // The instant difference this - other (offsets taken into account).
  TimeSpan operator-(const DateTime& other) const { return TimeSpan{UtcTicks() - other.UtcTicks()}; }
  // Same instant; the offsets may differ.
  bool SameInstant(const DateTime& other) const { return UtcTicks() == other.UtcTicks(); }
  bool operator==(const DateTime&) const = default;

  // "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm": seven fractional digits and the local offset.
  std::string ToRoundTripString() const;
  // Reads exactly that form (a trailing "Z" stands for +00:00); anything else answers none.
  static std::optional<DateTime> ParseRoundTrip(std::string_view text);
};

// The source of "now". Production uses the system clock; tests install a TestClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;

  // The clock in use (the system clock unless a test installed another).
  static const Clock& Current();
  // The local time now, from the clock in use.
  static DateTime LocalNow() { return Current().Now(); }
  // Installs clock (not owned; nullptr restores the system clock) and answers the previous one.
  static const Clock* Install(const Clock* clock);
};

// The device's local clock: system time with the zone's current offset.
class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until the test moves it.
class TestClock final : public Clock {
 public:
  explicit TestClock(DateTime start) : now(start) {}
  DateTime Now() const override { return now; }
  void Set(DateTime value) { now = value; }
  void Advance(TimeSpan span) { now = now.Add(span); }
  void AdvanceSeconds(double seconds) { now = now.AddSeconds(seconds); }

 private:
  DateTime now;  // the time every Now() answers
};

// The device clock set to start from a given moment, from which it advances with the system
// clock (the game's --now: "tomorrow" for a person or a script).
class ShiftedClock final : public Clock {
 public:
  explicit ShiftedClock(DateTime start);
  DateTime Now() const override;

  // "yyyy-MM-ddTHH:mm:ss" as a local time at the device's current UTC offset; anything else
  // (including a date that does not exist) answers none.
  static std::optional<DateTime> ParseLocal(std::string_view text);

 private:
  SystemClock system;
  TimeSpan shift;  // start minus the system clock when the clock was made
};

// Installs a clock for one scope and restores the previous one afterwards.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock) : previous(Clock::Install(&clock)) {}
  ~ScopedClock() { Clock::Install(previous); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous;
};
