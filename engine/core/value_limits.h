#pragma once
// The bounds every number in a scene file or template keeps before it reaches the renderer, the
// UI or the physics (docs/scene-format.md). A number outside them fails the load with the file,
// object and field named.

#include <nlohmann/json_fwd.hpp>

namespace bp {

class LoadContext;

namespace value_limits {
// The largest size a number read into a float, vector or colour may have. Far beyond any real
// position, size, mass or spring (the largest the game ships is 35,000), and small enough that
// sums and products of a few of them stay finite and fit an int where the UI counts pixels.
inline constexpr double kMaxMagnitude = 1e7;
}  // namespace value_limits

// `v` (read from `j`) as a float, or a load error when it is beyond kMaxMagnitude.
float boundedFloat(double v, const nlohmann::json& j, LoadContext& ctx);

}  // namespace bp
