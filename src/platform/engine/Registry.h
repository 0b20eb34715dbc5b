// The enabled components of one kind that an engine part looks through (cameras, colliders, sprite
// renderers, immediate-mode drawers): they register when enabled and unregister when disabled.
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class Registry final {
 public:
  void Register(T* item) { items.push_back(item); }
  void Unregister(T* item) { std::erase(items, item); }
  const std::vector<T*>& Items() const { return items; }  // in registration order
  bool Empty() const { return items.empty(); }
  bool Contains(const T* item) const { return std::find(items.begin(), items.end(), item) != items.end(); }

 private:
  std::vector<T*> items;  // each registered item once, in registration order
};
