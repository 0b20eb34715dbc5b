// Routines: C++20 coroutines that the engine resumes across frames. A routine body co_awaits one
// of the waits below (or another Routine, which runs nested and resumes the caller when it ends).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

struct RoutineRecord;

// Resume in the next frame (the "yield nothing" of a routine).
struct NextFrame {};
// Resume once this many seconds of game (scaled) time have passed; a time scale of 0 holds it.
struct WaitForSeconds {
  float seconds;  // duration in scaled seconds
};
// Resume once this many seconds of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
  float seconds;  // duration in real seconds
};
// Resume after this many frames (1 is the next frame).
struct WaitFrames {
  int frames;  // frame count, at least 1
};
// Resume in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
};
// Resume in the first later frame in which the condition no longer holds.
struct WaitWhile {
  std::function<bool()> condition;
};
// Resume at the end of this frame, after drawing.
struct WaitForEndOfFrame {};
// Resume in the first later frame in which the condition holds, as WaitUntil does, but the
// condition keeps no frames coming: the loop sleeps meanwhile, and it is looked at in the frames
// that run anyway. For what only changes inside a frame that draws or is followed by frames (a
// screen closing, the game's state, a tap's consequences): waiting frame by frame for it would
// keep the loop awake at the frame rate, and looking by time would wake it for nothing.
struct SleepUntil {
  std::function<bool()> condition;
};

// What a suspended routine waits for; the scheduler reads it once per frame.
struct RoutineWait {
  enum class Kind { NextFrame, Frames, Seconds, Realtime, Until, While, EndOfFrame, Sleep };
  Kind kind = Kind::NextFrame;
  int64_t frame = 0;                // resume at or after this frame (NextFrame, Frames; earliest for the rest)
  double until = 0;                 // resume once the clock reaches this (Seconds: game time, Realtime: real)
  std::function<bool()> condition;  // Until / While / Sleep
};

class Routine {
 public:
  struct promise_type;
  using HandleType = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineRecord* record = nullptr;       // the running top-level routine this frame belongs to
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested

    Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(HandleType self) noexcept {
        auto next = self.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Every wait records itself on the top-level routine and hands control back to the engine.
    struct WaitAwaiter {
      RoutineWait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(HandleType self);
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(WaitFrames w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(WaitForEndOfFrame);
    WaitAwaiter await_transform(SleepUntil u);
    // `co_yield nullptr;` reads as the engine idiom for "wait one frame".
    WaitAwaiter yield_value(std::nullptr_t) { return await_transform(NextFrame{}); }
    Routine&& await_transform(Routine&& nested) { return std::move(nested); }
    Routine& await_transform(Routine& nested) { return nested; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle); }

  // Awaiting a routine runs it nested: it starts at once and the caller resumes when it ends.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(HandleType caller) noexcept {
    handle.promise().record = caller.promise().record;
    handle.promise().continuation = caller;
    return handle;
  }
  void await_resume() const noexcept {}

  // Hands the coroutine frame to the scheduler (which then owns it).
  HandleType Release() { return std::exchange(handle, {}); }

 private:
  explicit Routine(HandleType h) : handle(h) {}
  HandleType handle;
};

// Names one started routine so it can be stopped; reads as finished once the routine ends.
class Coroutine {
 public:
  Coroutine() = default;
  bool Running() const;  // still waiting or running
  explicit operator bool() const { return Running(); }

 private:
  friend class RoutineScheduler;
  friend class Component;
  explicit Coroutine(uint64_t id_) : id(id_) {}
  uint64_t id = 0;  // 0: nothing started
};
