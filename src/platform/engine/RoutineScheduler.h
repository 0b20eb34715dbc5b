// The routine scheduler: owns every started routine, resumes each one when its wait is over and
// stops the routines of a component that is disabled or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

class Component;

// One started routine, owned by the scheduler.
struct RoutineRecord {
  uint64_t id = 0;               // Coroutine id, never reused; 0 is never given out
  Component* owner = nullptr;    // the routine stops when this is disabled or destroyed; null once finished
  std::coroutine_handle<> top;   // the started coroutine (owns the nested ones); empty once destroyed
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
  RoutineWait wait;              // what the leaf waits for; default: the next frame
  bool running = false;          // inside a resume right now, default false
  bool finished = false;         // ended or stopped; the record is dropped after the frame
};

class RoutineScheduler final {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler() { Clear(); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs routine on owner up to its first wait; an inactive owner logs an error and answers an
  // empty Coroutine.
  Coroutine Start(Component* owner, Routine routine);
  void Stop(uint64_t id);
  void StopAll(Component* owner);
  bool Running(uint64_t id) const { return RecordFor(id) != nullptr; }
  // The live record of a started routine; null for 0, an unknown id or a finished routine.
  RoutineRecord* RecordFor(uint64_t id) const;

  // The frame's routine phase: resumes every routine whose wait is over. With endOfFrame, only
  // the routines waiting for the end of this frame.
  void Run(bool endOfFrame);
  // Drops the records of routines that ended during the frame.
  void Sweep();
  // Stops every routine (the engine is going away).
  void Clear();

  // Real seconds until the first timed wait is over, at most limit; 0 while a routine waits
  // frame by frame (a frame, a frame count or a condition looked at every frame).
  double SecondsToNextWake(double limit) const;
  // Names the owner of the first routine that waits frame by frame; empty when none does.
  std::string AwakeReason() const;

 private:
  void Resume(RoutineRecord& record);
  void Finish(RoutineRecord& record);

  std::vector<std::unique_ptr<RoutineRecord>> routines;  // in start order
  uint64_t nextRoutineId = 1;
};
