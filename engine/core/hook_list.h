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

  // `object` is the component's object (only read ahead of the calls, never through).
  void insert(Key key, Component* c, const void* object) {
    ++version_;
    if (entries_.empty() || entries_.back().key < key) {
      entries_.push_back({key, c, object});  // the usual case: the newest object
      return;
    }
    entries_.insert(lowerBound(key), {key, c, object});
  }
  // Leaves a hole, closed once holes are half the list: a scene torn down from the front would
  // otherwise move the whole rest of the list for every component.
  void erase(Key key, Component* c) {
    ++version_;
    for (auto it = lowerBound(key); it != entries_.end() && it->key == key; ++it)
      if (it->c == c) {
        it->c = nullptr;
        if (++holes_ > 16 && holes_ * 2 > entries_.size()) {
          std::erase_if(entries_, [](const Entry& x) { return !x.c; });
          holes_ = 0;
        }
        return;
      }
  }
  size_t size() const { return entries_.size() - holes_; }

  // Calls f for each component in order. A call may add or remove entries: the walk goes on after
  // the key it last visited, so a component enabled further on is still reached this time, as it
  // would be by a walk over the objects.
  template <class F>
  void forEach(F&& f) {
    // Large scenes do not fit the cache: ask for a component and its object a dozen calls early
    // (about the memory's latency at a call's cost). An object's scene, flags and transform span
    // its first six cache lines, from the very first: an object need not start on a line. A
    // short list stays cached and would only pay for the asking.
    const bool ahead = entries_.size() >= kPrefetchFrom;
    for (size_t i = 0; i < entries_.size();) {
      if (ahead && i + kAhead < entries_.size()) {
        const Entry& a = entries_[i + kAhead];
        __builtin_prefetch(a.c);
        for (int line = 0; line <= 5; ++line) __builtin_prefetch(static_cast<const char*>(a.object) + 64 * line);
      }
      const Entry e = entries_[i];
      if (!e.c) {
        ++i;
        continue;
      }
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
  static constexpr size_t kAhead = 12;
  static constexpr size_t kPrefetchFrom = 256;
  struct Entry {
    Key key;
    Component* c;
    const void* object;
  };
  std::vector<Entry>::iterator lowerBound(const Key& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& x, const Key& k) { return x.key < k; });
  }

  std::vector<Entry> entries_;
  std::uint64_t version_ = 0;
  size_t holes_ = 0;
};

}  // namespace bp
