// Rendered labels kept by their text, size, style, wrap width and alignment, least recently
// used dropped first: a label that does not change costs no text rendering after its first frame.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

struct LabelKey {
  std::string text;
  int size = 0;
  int style = 0;
  int wrap = 0;
  int column = 0;
  bool operator==(const LabelKey&) const = default;
};

struct LabelKeyHash {
  size_t operator()(const LabelKey& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    for (int v : {k.size, k.style, k.wrap, k.column}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
  }
};

// Value must be movable; `release` frees one when it is dropped.
template <class Value>
class LabelCache {
 public:
  explicit LabelCache(std::function<void(Value&)> release_, size_t limit_ = 256)
      : release(std::move(release_)), limit(limit_) {}
  ~LabelCache() { Clear(); }
  LabelCache(const LabelCache&) = delete;
  LabelCache& operator=(const LabelCache&) = delete;

  // The cached value, marked as just used; null when absent.
  Value* Find(const LabelKey& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    order.splice(order.begin(), order, it->second);
    return &it->second->second;
  }
  Value& Insert(LabelKey key, Value value) {
    order.emplace_front(std::move(key), std::move(value));
    index.emplace(order.front().first, order.begin());
    while (order.size() > limit) {
      release(order.back().second);
      index.erase(order.back().first);
      order.pop_back();
    }
    return order.front().second;
  }
  size_t Size() const { return order.size(); }
  void Clear() {
    for (auto& entry : order) release(entry.second);
    order.clear();
    index.clear();
  }

 private:
  std::function<void(Value&)> release;
  size_t limit;
  std::list<std::pair<LabelKey, Value>> order;  // most recently used first
  std::unordered_map<LabelKey, typename std::list<std::pair<LabelKey, Value>>::iterator, LabelKeyHash> index;
};
