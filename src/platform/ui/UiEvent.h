// The event a button or scroll container raises (onClick, onValueChanged): a list of listeners
// called in the order they were added. Listeners bound to a component and one of its methods
// follow the component when a template is cloned; plain callbacks belong to the code that added them.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace UI {

template <class... Args>
class UiEvent {
 public:
  UiEvent() = default;
  // A copy (a cloned template) keeps the method listeners, each redirected to the matching
  // component of the clone; plain callbacks stay with the original, whose captures they hold.
  UiEvent(const UiEvent& other) : nextId(other.nextId) {
    for (const Listener& l : other.listeners)
      if (l.bound) listeners.push_back(l);
  }
  UiEvent& operator=(const UiEvent& other) {
    if (this != &other) {
      listeners.clear();
      nextId = other.nextId;
      for (const Listener& l : other.listeners)
        if (l.bound) listeners.push_back(l);
    }
    return *this;
  }

  // Calls target->method(args...) on each Invoke while the target lives; answers an id for
  // RemoveListener. This is how scenes bind a button to a screen's public operation.
  template <class T>
  requires std::is_base_of_v<Object, T>
  int AddListener(T* target, void (T::*method)(Args...)) {
    Listener l;
    l.id = nextId++;
    l.bound = true;
    l.target = Handle<Object>(target);
    l.call = [method](Object* o, Args... args) { (static_cast<T*>(o)->*method)(args...); };
    listeners.push_back(std::move(l));
    return listeners.back().id;
  }
  // A plain callback. With an owner it is skipped, and dropped, once the owner is destroyed, so a
  // closed screen's handler never runs on its freed objects.
  int AddListener(std::function<void(Args...)> callback, const Object* owner = nullptr) {
    Listener l;
    l.id = nextId++;
    l.hasOwner = owner != nullptr;
    if (owner != nullptr) l.target = Handle<Object>(const_cast<Object*>(owner));
    l.call = [callback = std::move(callback)](Object*, Args... args) { callback(args...); };
    listeners.push_back(std::move(l));
    return listeners.back().id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
  }
  void RemoveAllListeners() { listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners.size()); }

  // Calls every listener in order. Listeners may add or remove listeners (or destroy their
  // targets) while it runs: those added run from the next Invoke on.
  void Invoke(Args... args) {
    std::erase_if(listeners, [](const Listener& l) { return (l.bound || l.hasOwner) && !l.target; });
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& l : snapshot) {
      Object* target = l.target.Get();
      if ((l.bound || l.hasOwner) && target == nullptr) continue;
      l.call(target, args...);
    }
  }

 private:
  struct Listener {
    int id = 0;
    bool bound = false;     // a component method, kept by clones
    bool hasOwner = false;  // a plain callback tied to an owner's life
    Handle<Object> target;  // the component (bound) or the owner
    std::function<void(Object*, Args...)> call;
  };
  std::vector<Listener> listeners;
  int nextId = 1;
};

}  // namespace UI
