// The event bus tables and the dispatch walk.
#include "core/EventDispatcher.h"

#include <algorithm>

#include "core/Debug.h"

namespace {

// Listeners are held per key in two tables, one for int keys, which EventKey values share, and one
// for text keys; the public calls forward to common templates for both. Send walks the entries of
// a key and counts nested walks in dispatchDepth. While that count is above zero, removals only
// mark entries, and the outermost Send erases the marked ones after its walk. Callbacks may
// therefore add, remove or dispatch on the same key.
template <class Key>
std::string KeyText(const Key& key) {
  return Debug::Str(key);
}

// Restores the depth counter even if a listener throws, so the set is left consistent.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};

}  // namespace

std::string DescribePayload(const Payload& value) {
  if (!value.has_value()) return "null";
  // any_cast matches the exact type only, so a double or a const char* payload ends as "object".
  if (const int* i = std::any_cast<int>(&value)) return std::to_string(*i);
  if (const bool* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
  if (const float* f = std::any_cast<float>(&value)) return Debug::Str(*f);
  if (const std::string* s = std::any_cast<std::string>(&value)) return *s;
  return "object";
}

template <class Table, class Key>
void EventDispatcher::Add(Table& table, const Key& key, const EventCallback& callback) {
  ListenerSet& set = table[key];
  // Cancels a drop of the key that RemoveAll asked for during a running dispatch.
  set.dropWhenIdle = false;
  for (auto& entry : set.entries) {
    // A callback is held once per key, so adding it twice does not make it run twice.
    if (!entry.callback.SameAs(callback)) continue;
    entry.removed = false;  // re-adding a listener removed earlier in this dispatch revives it
    return;
  }
  set.entries.push_back({callback, false});
}

template <class Table, class Key>
void EventDispatcher::Remove(Table& table, const Key& key, const EventCallback& callback) {
  auto found = table.find(key);
  if (found == table.end()) return;
  ListenerSet& set = found->second;
  for (auto it = set.entries.begin(); it != set.entries.end(); ++it) {
    if (!it->callback.SameAs(callback)) continue;
    if (set.dispatchDepth > 0) {
      // Erasing here would shift the entries under the running walk: with index 1 current, erasing
      // entry 0 moves entry 2 to index 1 and the walk skips it.
      it->removed = true;
      set.needsCompact = true;
    } else {
      set.entries.erase(it);
    }
    return;
  }
}

template <class Table, class Key>
void EventDispatcher::RemoveAll(Table& table, const Key& key) {
  auto found = table.find(key);
  if (found == table.end()) return;
  ListenerSet& set = found->second;
  // With no walk running, nothing refers to the set and the whole node can go at once.
  if (set.dispatchDepth == 0) {
    table.erase(found);
    return;
  }
  for (auto& entry : set.entries) entry.removed = true;
  set.needsCompact = true;
  // The node must stay while Send holds a reference to it, so its removal is left to the outermost
  // Send.
  set.dropWhenIdle = true;
}

template <class Table, class Key>
bool EventDispatcher::Send(Table& table, const Key& key, const Payload& value) {
  auto found = table.find(key);
  if (found == table.end()) return false;
  // Map nodes stay put when other keys are added, and this key's node is not erased while
  // its depth is above zero, so the reference stays valid through every callback.
  ListenerSet& set = found->second;
  {
    DepthGuard guard(set.dispatchDepth);
    // Listeners added during the walk wait for the next dispatch.
    const size_t count = set.entries.size();
    for (size_t i = 0; i < count; ++i) {
      // A listener removed earlier in the walk is not called, even though its entry is still
      // there.
      if (set.entries[i].removed) continue;
      const EventCallback callback = set.entries[i].callback;  // the vector may grow inside the call
      callback(value);
    }
  }
  // A nested Send leaves the depth at 1 or more and skips this step. If a listener throws, it is
  // skipped too, and the marks wait for a later Send on the key.
  if (set.dispatchDepth == 0 && set.needsCompact) {
    std::erase_if(set.entries, [](const ListenerSet::Entry& e) { return e.removed; });
    set.needsCompact = false;
    // Comes last because the erase destroys the set. A listener added after RemoveAll keeps the
    // key.
    if (set.dropWhenIdle && set.entries.empty()) table.erase(key);
  }
  // True means that the key had a set, not that a callback ran.
  return true;
}

void EventDispatcher::AddListener(EventKey key, const EventCallback& callback, bool showDebugLog) {
  AddListener(static_cast<int>(key), callback, showDebugLog);
}
void EventDispatcher::AddListener(int key, const EventCallback& callback, bool) { Add(intTable, key, callback); }
void EventDispatcher::AddListener(const std::string& key, const EventCallback& callback, bool) {
  Add(textTable, key, callback);
}

void EventDispatcher::RemoveListener(EventKey key, const EventCallback& callback, bool showDebugLog) {
  RemoveListener(static_cast<int>(key), callback, showDebugLog);
}
void EventDispatcher::RemoveListener(int key, const EventCallback& callback, bool) { Remove(intTable, key, callback); }
void EventDispatcher::RemoveListener(const std::string& key, const EventCallback& callback, bool) {
  Remove(textTable, key, callback);
}

void EventDispatcher::RemoveListener(EventKey key) { RemoveAll(intTable, static_cast<int>(key)); }
void EventDispatcher::RemoveListener(int key) { RemoveAll(intTable, key); }
void EventDispatcher::RemoveListener(const std::string& key) { RemoveAll(textTable, key); }

// The result is dropped, so this form logs nothing when the key has no set.
void EventDispatcher::Dispatch(EventKey key, const Payload& value) { Send(intTable, static_cast<int>(key), value); }

void EventDispatcher::Dispatch(int key, const Payload& value, bool showDebugLog) {
  // Send runs whatever the flag says; the flag only decides whether a miss is logged.
  if (!Send(intTable, key, value) && showDebugLog)
    Debug::Log(Debug::Format("[EventDispatcher{2}] No dispatch to send: (key:{0}, action:{1})",
                             {KeyText(key), DescribePayload(value), "<int>"}));
}

void EventDispatcher::Dispatch(const std::string& key, const Payload& value, bool showDebugLog) {
  if (!Send(textTable, key, value) && showDebugLog)
    Debug::Log(Debug::Format("[EventDispatcher{2}] No dispatch to send: (key:{0}, action:{1})",
                             {key, DescribePayload(value), "<string>"}));
}

size_t EventDispatcher::ListenerCount(EventKey key) const {
  auto found = intTable.find(static_cast<int>(key));
  if (found == intTable.end()) return 0;
  // Marked entries are left out, so a removal shows in the count even during a dispatch.
  return static_cast<size_t>(std::count_if(found->second.entries.begin(), found->second.entries.end(),
                                           [](const ListenerSet::Entry& e) { return !e.removed; }));
}
