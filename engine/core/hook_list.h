#pragma once
// The enabled components of one scene that override one per-frame hook, kept in the scene's order
// (objects in creation order, then components in the order added), so that the frame calls only
// those instead of walking every object.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

namespace bp {

class Component;

class HookList {
 public:
  // Where a component stands in its scene's order.
  struct Key {
    std::uint64_t object = 0;
    std::uint32_t component = 0;
    auto operator<=>(const Key&) const = default;
  };

  void insert(Key key, Component* c) {
    ++version_;
    if (entries_.empty() || entries_.back().key < key) {
      entries_.push_back({key, c});  // the usual case: the newest object
      return;
    }
    entries_.insert(lowerBound(key), {key, c});
  }
  void erase(Key key, Component* c) {
    ++version_;
    for (auto it = lowerBound(key); it != entries_.end() && it->key == key; ++it)
      if (it->c == c) {
        entries_.erase(it);
        return;
      }
  }
  size_t size() const { return entries_.size(); }

  // Calls f for each component in order. A call may add or remove entries: the walk goes on after
  // the key it last visited, so a component enabled further on is still reached this time, as it
  // would be by a walk over the objects.
  template <class F>
  void forEach(F&& f) {
    for (size_t i = 0; i < entries_.size();) {
      const Entry e = entries_[i];
      const std::uint64_t before = version_;
      f(*e.c);
      if (version_ == before)
        ++i;
      else
        i = static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), e.key,
                                                 [](const Key& k, const Entry& x) { return k < x.key; }) -
                                entries_.begin());
    }
  }

 private:
  struct Entry {
    Key key;
    Component* c;
  };
  std::vector<Entry>::iterator lowerBound(const Key& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& x, const Key& k) { return x.key < k; });
  }

  std::vector<Entry> entries_;
  std::uint64_t version_ = 0;
};

}  // namespace bp
