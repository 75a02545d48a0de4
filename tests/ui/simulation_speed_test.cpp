#include "ui/canvas/simulation_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ruvize {
namespace {

// A damaged "verspeed" must neither stall the animation nor skip it wildly.
TEST(SimulationSpeed, StaysWithinItsRangeAndANonNumberGivesTheDefault)
{
    EXPECT_EQ(clampedSimulationSpeed(0.5), 0.5);
    EXPECT_EQ(clampedSimulationSpeed(0.0), 0.00001);
    EXPECT_EQ(clampedSimulationSpeed(-3.0), 0.00001);
    EXPECT_EQ(clampedSimulationSpeed(7.0), kFullSimulationSpeed);
    EXPECT_EQ(clampedSimulationSpeed(std::nan("")), kDefaultSimulationSpeed);
    EXPECT_EQ(clampedSimulationSpeed(std::numeric_limits<double>::infinity()),
              kDefaultSimulationSpeed);
}

} // namespace
} // namespace ruvize
