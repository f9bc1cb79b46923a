#include "game/camera/clamp_angle.h"

#include <gtest/gtest.h>

namespace {

struct ClampCase {
  float angle, min, max, expected;
};

class ClampAngleCases : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleCases, WrapsOneTurnThenClamps) {
  const ClampCase c = GetParam();
  EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.min, c.max), c.expected)
      << "ClampAngle(" << c.angle << ", " << c.min << ", " << c.max << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClampAngleCases,
    ::testing::Values(
        ClampCase{30, -20, 80, 30},     // inside: unchanged
        ClampCase{-20, -20, 80, -20},   // on the limits
        ClampCase{80, -20, 80, 80},
        ClampCase{-45, -20, 80, -20},   // below and above
        ClampCase{95, -20, 80, 80},
        ClampCase{-370, -20, 80, -10},  // one turn past -360 comes back by one turn
        ClampCase{370, -20, 80, 10},    // one turn past +360 too
        ClampCase{-360, -400, 400, -360},  // exactly one turn is not wrapped
        ClampCase{360, -400, 400, 360},
        ClampCase{-800, -1000, 1000, -440},  // only one turn is taken off
        ClampCase{350, 10, 80, 80},     // a pitch read as 350 is not read as -10
        ClampCase{-100, -90, 140, -90},  // the orbit camera's yaw limits
        ClampCase{200, -90, 140, 140},
        ClampCase{50, 60, 40, 60},      // limits the wrong way round: below min gives min...
        ClampCase{70, 60, 40, 40}));    // ...otherwise above max gives max

}  // namespace
