// The main-thread dispatcher: any thread queues work for the next frame (or after a delay of game
// time), and the engine runs it on the main thread early in that frame. Its component also hosts
// routines that must outlive whoever started them.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/SingletonMono.h"

// A free singleton kept across scene loads: Instance() (main thread only) makes it on first use,
// on a scene object "MainThreadDispatcher", without a line since that is how it always starts.
class MainThreadDispatcher final : public SingletonFreeAlive<MainThreadDispatcher> {
 public:
  static constexpr bool CreatedOnDemand = true;  // no scene places one

  MainThreadDispatcher() = default;
  MainThreadDispatcher(const MainThreadDispatcher&) = default;

  // Any thread: runs action on the main thread in the next frame's dispatcher phase.
  static void Enqueue(std::function<void()> action);
  // Any thread: runs action once delaySeconds of scaled game time have passed after that phase.
  static void Enqueue(std::function<void()> action, float delaySeconds);
  // Main thread: starts a routine on the dispatcher, so it keeps running when the caller is gone.
  static Coroutine Run(Routine routine);

  // The engine's dispatcher phase: runs what was queued before it began; what the actions queue
  // runs in the next frame.
  static void RunPending();
  // Drops everything queued (a new engine starts empty).
  static void Reset();
  static size_t PendingCount();
  // What a queued action calls to wake a sleeping loop (the engine sets the back-end's); null for none.
  static void SetWaker(void (*waker)()) { wakeHook.store(waker); }

 private:
  struct Item {
    std::function<void()> action;
    float delay = 0;  // scaled seconds, 0 for none
  };
  static inline std::atomic<void (*)()> wakeHook = nullptr;
  static std::mutex& QueueMutex();
  static std::vector<Item>& Queue();
};
