/*
 * Numbers types in the order they are first asked for, under one lock.
 */
#include "engine/core/type_slot.h"

#include <mutex>
#include <unordered_map>

namespace bp {

std::size_t typeSlot(std::type_index type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::size_t> slots;
  std::lock_guard lock(mutex);
  // The size is read before inserting, so the first type gets 0.
  return slots.try_emplace(type, slots.size()).first->second;
}

}  // namespace bp
