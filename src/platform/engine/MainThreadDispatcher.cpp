// The dispatcher's locked queue and its per-frame drain.
#include "platform/engine/MainThreadDispatcher.h"

#include "platform/engine/Engine.h"

namespace {
Routine DelayedAction(float delay, std::function<void()> action) {
  co_await WaitForSeconds{delay};
  action();
}
}  // namespace

std::mutex& MainThreadDispatcher::QueueMutex() {
  static std::mutex m;
  return m;
}

std::vector<MainThreadDispatcher::Item>& MainThreadDispatcher::Queue() {
  static std::vector<Item> q;
  return q;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(std::move(action), 0); }

void MainThreadDispatcher::Enqueue(std::function<void()> action, float delaySeconds) {
  if (!action) return;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(Item{std::move(action), delaySeconds});
  }
  if (void (*wake)() = wakeHook.load()) wake();
}

Coroutine MainThreadDispatcher::Run(Routine routine) { return Instance()->StartCoroutine(std::move(routine)); }

void MainThreadDispatcher::RunPending() {
  std::vector<Item> due;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    if (Queue().empty()) return;
    due.swap(Queue());
  }
  for (Item& item : due) {
    if (item.delay > 0) {
      Instance()->StartCoroutine(DelayedAction(item.delay, std::move(item.action)));
    } else {
      item.action();
    }
  }
}

void MainThreadDispatcher::Reset() {
  std::lock_guard<std::mutex> lock(QueueMutex());
  Queue().clear();
}

size_t MainThreadDispatcher::PendingCount() {
  std::lock_guard<std::mutex> lock(QueueMutex());
  return Queue().size();
}
