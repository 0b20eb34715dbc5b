// The event bus: one process-wide publish/subscribe hub. A publisher names an event by key and
// may attach a payload; every listener of that key is called before Dispatch returns.
#pragma once

#include <any>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/EventKey.h"
#include "core/Singleton.h"

// A payload: a boxed value (int, bool, float, a pointer to a board, ...) or empty for null.
using Payload = std::any;

// A listener: a receiver object and one of its methods, either taking the payload or nothing.
// Two callbacks built separately for the same receiver and method compare equal, so a component
// can remove its listener with a newly built callback.
class EventCallback {
 public:
  // Builds the callback for receiver->*Method. Method is void (T::*)(const Payload&) or void (T::*)().
  template <auto Method, class T>
  static EventCallback Of(T* receiver) {
    EventCallback callback;
    callback.receiver = receiver;
    callback.method = &MethodTag<Method>::Id;
    callback.invoke = [](void* target, const Payload& payload) {
      T* self = static_cast<T*>(target);
      if constexpr (std::is_invocable_v<decltype(Method), T*, const Payload&>) {
        (self->*Method)(payload);
      } else {
        (void)payload;  // a parameterless listener drops the payload
        (self->*Method)();
      }
    };
    return callback;
  }

  void operator()(const Payload& payload) const { invoke(receiver, payload); }

  // Same receiver and same method: the identity of a listener.
  bool SameAs(const EventCallback& other) const { return receiver == other.receiver && method == other.method; }

 private:
  template <auto Method>
  struct MethodTag {
    static constexpr char Id = 0;  // its address names the method
  };

  void* receiver = nullptr;
  const void* method = nullptr;
  void (*invoke)(void*, const Payload&) = nullptr;
};

class EventDispatcher final : public Singleton<EventDispatcher> {
 public:
  // Registers callback for key. The same receiver and method twice keeps one entry, so a
  // listener is never called twice for one dispatch.
  void AddListener(EventKey key, const EventCallback& callback, bool showDebugLog = false);
  void AddListener(int key, const EventCallback& callback, bool showDebugLog = false);
  void AddListener(const std::string& key, const EventCallback& callback, bool showDebugLog = false);

  // Removes the listener with the same receiver and method; nothing happens when there is none.
  void RemoveListener(EventKey key, const EventCallback& callback, bool showDebugLog = false);
  void RemoveListener(int key, const EventCallback& callback, bool showDebugLog = false);
  void RemoveListener(const std::string& key, const EventCallback& callback, bool showDebugLog = false);

  // Removes every listener of key.
  void RemoveListener(EventKey key);
  void RemoveListener(int key);
  void RemoveListener(const std::string& key);

  // Calls every listener of key with value. The EventKey form never logs; the others log a
  // line when showDebugLog is set and nobody listens.
  void Dispatch(EventKey key, const Payload& value = {});
  void Dispatch(int key, const Payload& value = {}, bool showDebugLog = false);
  void Dispatch(const std::string& key, const Payload& value = {}, bool showDebugLog = false);

  // Number of live listeners of key (0 when the key has no set).
  size_t ListenerCount(EventKey key) const;

 private:
  friend class Singleton<EventDispatcher>;
  EventDispatcher() = default;

  // The listeners of one key. A listener removed while its key is being dispatched is only
  // marked, and the list is compacted when the outermost dispatch of that key ends, so the
  // walk never touches freed memory and never calls a removed listener.
  struct ListenerSet {
    struct Entry {
      EventCallback callback;
      bool removed = false;
    };
    std::vector<Entry> entries;
    int dispatchDepth = 0;  // nested dispatches of this key in progress
    bool needsCompact = false;
    bool dropWhenIdle = false;  // the whole set was removed during a dispatch
  };

  template <class Table, class Key>
  void Add(Table& table, const Key& key, const EventCallback& callback);
  template <class Table, class Key>
  void Remove(Table& table, const Key& key, const EventCallback& callback);
  template <class Table, class Key>
  void RemoveAll(Table& table, const Key& key);
  template <class Table, class Key>
  bool Send(Table& table, const Key& key, const Payload& value);

  std::unordered_map<int, ListenerSet> intTable;
  std::unordered_map<std::string, ListenerSet> textTable;
};

// Text form of a payload for log lines: "null", the boxed number or text, or "object".
std::string DescribePayload(const Payload& value);
