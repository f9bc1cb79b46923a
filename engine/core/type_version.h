#pragma once
// A stamp per component type (by type slot) that moves whenever what a search for components of
// exactly that type below an object can find may have changed: one is added, removed or marked for
// destruction, or an object holding one turns active or inactive in the hierarchy, changes parent
// or is torn down. A list of the wheels below a car then survives lamps and flashers elsewhere
// switching on and off. Stamps come from one counter for the whole process, so they never repeat.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace bp {

namespace type_version_detail {
inline constexpr std::size_t kSlots = 1024;
extern std::atomic<std::uint64_t> counter;
extern std::atomic<std::uint64_t> stamps[kSlots];
}  // namespace type_version_detail

inline void componentTypeChanged(std::size_t slot) {
  using namespace type_version_detail;
  const std::uint64_t now = counter.fetch_add(1, std::memory_order_relaxed) + 1;
  if (slot < kSlots) stamps[slot].store(now, std::memory_order_relaxed);
}

// A type past the table has no stamp of its own: it reads the shared counter, which moves with
// every change of any type.
inline std::uint64_t componentTypeVersion(std::size_t slot) {
  using namespace type_version_detail;
  return slot < kSlots ? stamps[slot].load(std::memory_order_relaxed)
                       : counter.load(std::memory_order_relaxed);
}

}  // namespace bp
