#pragma once
// A small dense number per C++ type, so that tables keyed by type (services, enabled components of
// a type) are vectors indexed once per lookup instead of hash maps that hash and compare type names.

#include <cstddef>
#include <typeindex>
#include <typeinfo>

namespace bp {

// The slot of a type, the same for the whole process; slots count up from 0.
std::size_t typeSlot(std::type_index type);

// The slot of T, looked up once.
template <class T>
std::size_t typeSlotOf() {
  static const std::size_t slot = typeSlot(typeid(T));
  return slot;
}

}  // namespace bp
