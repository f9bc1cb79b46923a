/*
 * Defines the process-wide counter and stamps, all 0 until a change.
 */
#include "engine/core/type_version.h"

namespace bp::type_version_detail {

std::atomic<std::uint64_t> counter{0};
std::atomic<std::uint64_t> stamps[kSlots]{};

}  // namespace bp::type_version_detail
