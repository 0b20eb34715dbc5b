// The change event of parameters and upgraders: callbacks called in the order they were added,
// each removable by the token its subscription answered.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class ParameterEvent {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = int64_t;  // names one subscription; never 0

  ParameterEvent() = default;
  // A copy of the data it belongs to starts with no listeners: a listener subscribed to one
  // object, with its captures, never follows a copy of it.
  ParameterEvent(const ParameterEvent&) {}
  ParameterEvent& operator=(const ParameterEvent&) { return *this; }

  Token Add(Callback callback) {
    const Token token = nextToken++;
    listeners.push_back({token, std::move(callback)});
    return token;
  }
  // Removing a token that is not (or no longer) subscribed does nothing.
  void Remove(Token token) {
    std::erase_if(listeners, [token](const Listener& l) { return l.token == token; });
  }
  // Calls every listener subscribed when the raise began; one removed meanwhile is skipped.
  void Raise(Args... args) {
    if (listeners.empty()) return;
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& l : snapshot) {
      if (Has(l.token)) l.callback(args...);
    }
  }
  int Count() const { return static_cast<int>(listeners.size()); }
  bool Has(Token token) const {
    for (const Listener& l : listeners)
      if (l.token == token) return true;
    return false;
  }

 private:
  struct Listener {
    Token token;
    Callback callback;
  };
  std::vector<Listener> listeners;
  Token nextToken = 1;
};
