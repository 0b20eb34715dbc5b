// A wall-clock period timer that survives restarts: the start of its period is kept in the
// preference store, and every query compares it with the local clock again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Clock.h"

class TimeCountDown {
 public:
  static constexpr const char* FIRST_DAY = "FIRST_DAY_CD";    // prefix of the stored key
  static constexpr const char* FMT = "O";                     // the stored form: DateTime::ToRoundTripString
  static constexpr int64_t ticks = TimeSpan::TicksPerSecond;  // 100 ns units per second

  // With no start stored under TimeKey yet, stores Now - secondsLimit when doneFirstTime (the
  // period starts out elapsed), else Now. A stored start is kept.
  TimeCountDown(std::string key, int32_t secondsLimit, bool doneFirstTime);

  // Switches to another name, with the same creation rule for its TimeKey.
  void CreateKey(std::string newKey);

  const std::string& Key() const { return key; }
  int32_t SecondsLimit() const { return secondsLimit; }
  std::string TimeKey() const { return std::string(FIRST_DAY) + key; }
  bool HasKey() const;

  // The stored start; Now when it is missing or empty, and Now with one warning line when it is
  // not a date-time of the stored form (the text is left as it is).
  DateTime FirstDay() const;
  void SetFirstDay(const DateTime& value);
  DateTime Now() const { return Clock::LocalNow(); }

  // Seconds from FirstDay to Now; negative when the clock was set back.
  double TimeOffset() const;
  bool Done() const { return TimeOffset() >= secondsLimit; }
  // Time left in the current cycle of a repeating timer: secondsLimit minus the whole seconds of
  // (TimeOffset modulo secondsLimit).
  TimeSpan CountdownLoop() const;
  // Zero when Done, else CountdownLoop.
  TimeSpan Countdown() const { return Done() ? TimeSpan{} : CountdownLoop(); }
  // Countdown for the player: "m:ss" below an hour ("9:05", "0:00"), else "hh:mm:ss" with the
  // whole hours (three digits from 100 hours on).
  std::string TimeShow() const;

  // A new full period starts now.
  void Reset() { SetFirstDay(Now()); }
  // Back to the state of a new timer: elapsed when doneFirstTime, else a full period from now.
  void Clear();

  std::function<void()> OnCompleted;  // declared hooks: no operation of the timer calls them
  std::function<void()> OnTick;

 private:
  void CreateIfMissing();
  DateTime StartOfNewTimer() const;

  std::string key;       // the timer's name
  int32_t secondsLimit;  // length of the period, in seconds
  bool doneFirstTime;    // a new timer counts as already elapsed
};
