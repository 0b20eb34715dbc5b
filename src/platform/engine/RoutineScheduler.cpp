// The routine scheduler and the promise side of routines: a wait records what it waits for on the
// running routine, and the scheduler resumes it in the frame the wait is over.
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

// Runs coroutines across frames. Start takes over the coroutine frame, ties it to an owner
// component and resumes it at once; each co_await then stores a RoutineWait and the innermost
// suspended coroutine in the routine's record. Run compares those waits with the clock and the
// frame count and resumes what is ready, and Finish destroys the frame and lowers the owner's
// routineCount. Finished records stay in the list until Sweep, because Run and Resume still hold
// references to them.
Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return Coroutine();
  if (owner == nullptr || owner->IsDestroyed() || !owner->isActiveAndEnabled()) {
    Debug::LogError(Debug::Format("Coroutine couldn't be started because {0} is not active",
                                  {owner && owner->gameObject ? owner->gameObject->name : std::string("the owner")}));
    return Coroutine();
  }
  auto record = std::make_unique<RoutineRecord>();
  RoutineRecord* r = record.get();
  r->id = nextRoutineId++;
  r->owner = owner;
  // Release empties the Routine, so its destructor no longer destroys the frame; from here Finish
  // does.
  auto handle = routine.Release();
  handle.promise().record = r;
  r->top = handle;
  r->leaf = handle;
  ++owner->routineCount;
  // The record is listed before the first resume so that the body can already be found and
  // stopped, for instance when it disables its own owner.
  routines.push_back(std::move(record));
  Resume(*r);
  return Coroutine(r->id);
}

// Resumes the leaf, not the top: when a nested routine ends, its final awaiter passes control
// straight to the caller within the same resume. The top is therefore done only when the whole
// chain has ended.
void RoutineScheduler::Resume(RoutineRecord& record) {
  record.running = true;
  record.leaf.resume();
  record.running = false;
  if (record.finished || record.top.done()) Finish(record);
}

void RoutineScheduler::Finish(RoutineRecord& record) {
  // A coroutine must not be destroyed while it executes. A routine that stops itself is only
  // marked here, and Resume calls Finish again once control is back.
  if (record.running) {
    record.finished = true;  // destroyed when its resume returns
    return;
  }
  if (record.top) {
    // The handle is emptied before the destroy, so a destructor in the frame that stops the same
    // routine does not destroy it twice.
    auto top = std::exchange(record.top, {});
    top.destroy();  // also destroys nested routines it awaits
  }
  // Clearing the owner makes sure the count drops once for each routine, however often Finish is
  // called.
  if (record.owner != nullptr) {
    --record.owner->routineCount;
    record.owner = nullptr;
  }
  record.finished = true;
}

void RoutineScheduler::Stop(uint64_t id) {
  if (RoutineRecord* r = RecordFor(id)) Finish(*r);
}

void RoutineScheduler::StopAll(Component* owner) {
  for (size_t i = 0; i < routines.size(); ++i) {
    RoutineRecord& r = *routines[i];
    if (r.owner == owner && r.top) Finish(r);
  }
}

RoutineRecord* RoutineScheduler::RecordFor(uint64_t id) const {
  // Id 0 belongs to an empty Coroutine, so stopping one does nothing.
  if (id == 0) return nullptr;
  for (const auto& r : routines)
    if (r->id == id && !r->finished) return r.get();
  return nullptr;
}

void RoutineScheduler::Run(bool endOfFrame) {
  // The count is fixed up front: routines started during the pass have already run to their first
  // wait and are not looked at again until the next pass. The list may grow meanwhile, but the
  // records live on the heap and references to them hold.
  const size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord& r = *routines[i];
    if (r.finished || r.running || !r.top) continue;
    const RoutineWait& w = r.wait;
    // Checked before the kind, so a condition is not even evaluated in the frame that began the
    // wait.
    if (Time::frameCount < w.frame) continue;
    bool ready = false;
    if (endOfFrame) {
      ready = w.kind == RoutineWait::Kind::EndOfFrame;
    } else {
      switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Frames:
          ready = true;
          break;
        case RoutineWait::Kind::Seconds:
          // The tolerance lets a wait end in the frame that reaches its time up to rounding,
          // instead of one frame later.
          ready = Time::time + TimeEpsilon >= w.until;
          break;
        case RoutineWait::Kind::Realtime:
          ready = Time::unscaledTime + TimeEpsilon >= w.until;
          break;
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::Sleep:
          // An empty condition counts as met, so the routine goes on rather than hanging.
          ready = !w.condition || w.condition();
          break;
        case RoutineWait::Kind::While:
          ready = !w.condition || !w.condition();
          break;
        case RoutineWait::Kind::EndOfFrame:
          break;
      }
    }
    // The condition may have stopped this routine (for example by disabling its owner).
    if (ready && !r.finished && r.top) Resume(r);
  }
}

void RoutineScheduler::Sweep() {
  std::erase_if(routines, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
}

void RoutineScheduler::Clear() {
  for (auto& record : routines) Finish(*record);
  routines.clear();
}

double RoutineScheduler::SecondsToNextWake(double limit) const {
  // Starts at the limit and only shrinks. With a limit of 5 and one real-time wait until 12.5 at
  // unscaled time 12, the answer is 0.5; add a routine on NextFrame and it is 0.
  double idle = limit;
  for (const auto& record : routines) {
    if (record->finished || !record->top) continue;
    const RoutineWait& w = record->wait;
    switch (w.kind) {
      case RoutineWait::Kind::Seconds:
        idle = std::min(idle, Time::RealSecondsUntil(w.until));
        break;
      case RoutineWait::Kind::Realtime:
        idle = std::min(idle, w.until - Time::unscaledTime);
        break;
      case RoutineWait::Kind::Sleep:
        break;  // looked at in the frames that run for other reasons
      default:
        return 0;  // a frame, or a condition checked every frame
    }
  }
  return idle;
}

std::string RoutineScheduler::AwakeReason() const {
  for (const auto& record : routines) {
    if (record->finished || !record->top) continue;
    const RoutineWait::Kind kind = record->wait.kind;
    // These are the kinds for which SecondsToNextWake does not answer 0; the two lists have to
    // change together.
    if (kind == RoutineWait::Kind::Seconds || kind == RoutineWait::Kind::Realtime || kind == RoutineWait::Kind::Sleep)
      continue;
    const GameObject* object = record->owner != nullptr ? record->owner->gameObject : nullptr;
    return "a routine of '" + (object != nullptr ? object->name : std::string("?")) + "' waits frame by frame";
  }
  return {};
}

// ---- the promise side: each wait records itself on the running routine ------------------------

void Routine::promise_type::unhandled_exception() {
  Debug::LogError("A routine ended with an exception");
  std::abort();
}

void Routine::promise_type::WaitAwaiter::await_suspend(HandleType self) {
  RoutineRecord* running = self.promise().record;
  if (running == nullptr) return;
  // For a nested routine, self is the inner coroutine while the record is the one handed down from
  // its caller, so the next resume goes directly to the innermost wait.
  running->leaf = self;
  running->wait = std::move(wait);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = Time::frameCount + 1;
  return {std::move(w)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds s) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  // Even a wait of 0 seconds suspends until the next frame.
  w.frame = Time::frameCount + 1;
  w.until = Time::time + static_cast<double>(s.seconds);
  return {std::move(w)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime s) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.frame = Time::frameCount + 1;
  w.until = Time::unscaledTime + static_cast<double>(s.seconds);
  return {std::move(w)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFrames f) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  // At frame 10, a wait of 3 frames resumes in frame 13; 0 or a negative count is raised to 1 and
  // resumes in frame 11.
  w.frame = Time::frameCount + std::max(1, f.frames);
  return {std::move(w)};
}
namespace {
// A wait for a condition, looked at from the next frame on.
RoutineWait ConditionWait(RoutineWait::Kind kind, std::function<bool()> condition) {
  RoutineWait w;
  w.kind = kind;
  w.frame = Time::frameCount + 1;
  w.condition = std::move(condition);
  return w;
}
}  // namespace
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil u) {
  return {ConditionWait(RoutineWait::Kind::Until, std::move(u.condition))};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile u) {
  return {ConditionWait(RoutineWait::Kind::While, std::move(u.condition))};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  // The current frame, not the next one, so the end-of-frame pass of this same frame can resume
  // it.
  w.frame = Time::frameCount;
  return {std::move(w)};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(SleepUntil u) {
  return {ConditionWait(RoutineWait::Kind::Sleep, std::move(u.condition))};
}

bool Coroutine::Running() const {
  Engine* engine = Engine::CurrentOrNull();
  // Reads false without an engine, so a Coroutine may be asked after the engine has gone.
  return engine != nullptr && engine->Routines().Running(id);
}
