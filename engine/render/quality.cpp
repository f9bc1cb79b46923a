/*
 * Keeps the settings of the quality levels in one constant table and hands out references that
 * stay valid for the whole run.
 */
#include "engine/render/quality.h"

#include <algorithm>

namespace bp {

const QualityLevel& qualityLevel(int level) {
  // Values are positional, in QualityLevel's field order.
  static constexpr QualityLevel kLevels[kQualityLevels] = {
      {"Fastest", false, false, 0, 1, 0.75f, 1, 0, false},   {"Fast", false, false, 0, 1, 0.85f, 2, 0, false},
      {"Simple", false, false, 0, 1, 1.0f, 4, 0, true},      {"Good", true, false, 1024, 1, 1.0f, 4, 40, true},
      {"Beautiful", true, true, 2048, 2, 1.0f, 8, 60, true},  {"Fantastic", true, true, 4096, 4, 1.0f, 8, 80, true}};
  return kLevels[std::clamp(level, 0, kQualityLevels - 1)];
}

}  // namespace bp
