/*
 * Narrows a parsed double to float after a range check.
 */
#include "engine/core/value_limits.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"

namespace bp {

float boundedFloat(double v, const nlohmann::json& j, LoadContext& ctx) {
  // Written negated so that NaN, which fails every comparison, is caught too.
  if (!(std::abs(v) <= value_limits::kMaxMagnitude))
    ctx.fail("number out of range (at most 1e7 either side of zero): " + j.dump());
  return static_cast<float>(v);
}

}  // namespace bp
