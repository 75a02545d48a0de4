#include "interpreter/arc_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace ruvize {
namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// Start and end 5 mm from the centre along the plane's first axis, each a hair (mm) off that
// axis: at angle 0, or a rounding step either side of it.
struct CoincidentEnds {
    Plane plane;
    int code;
    double startOffset;
    double endOffset;
};

void PrintTo(const CoincidentEnds &c, std::ostream *out)
{
    *out << "plane " << static_cast<int>(c.plane) << " G0" << c.code << " start " << c.startOffset
         << " end " << c.endOffset;
}

class ArcWithCoincidentEnds : public ::testing::TestWithParam<CoincidentEnds> {};

// Ends on the seam between 0 and 2pi, where a hair of rounding either way must not decide
// between a full circle and nothing.
TEST_P(ArcWithCoincidentEnds, IsAFullCircle)
{
    const CoincidentEnds c = GetParam();
    const PlaneAxes axes = axesOf(c.plane);
    const Point3 centre{45.0, 70.579, 20.0};
    Point3 start = centre;
    start[axes.first] += 5.0;
    Point3 end = start;
    start[axes.second] += c.startOffset;
    end[axes.second] += c.endOffset;
    ArcAngles angles;
    ASSERT_TRUE(arcAngles(c.plane, c.code, start, end, centre, angles));
    const double sweep = angles.end - angles.start;
    EXPECT_NEAR(std::fabs(sweep), kTurn, 1e-9);
    // And in the arc's own sense.
    const bool counterClockwise = (c.code == 3) != (c.plane == Plane::XZ);
    EXPECT_EQ(sweep > 0.0, counterClockwise);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlaneBothDirectionsBothSidesOfTheSeam, ArcWithCoincidentEnds,
    ::testing::Values(
        CoincidentEnds{Plane::XY, 2, 0.0, -1.4e-14}, CoincidentEnds{Plane::XY, 2, -1.4e-14, 0.0},
        CoincidentEnds{Plane::XY, 3, 0.0, 1.4e-14}, CoincidentEnds{Plane::XY, 3, -1.4e-14, 0.0},
        CoincidentEnds{Plane::XY, 2, 0.0, 0.0}, CoincidentEnds{Plane::XY, 3, 0.0, 0.0},
        CoincidentEnds{Plane::XZ, 2, 0.0, 0.0}, CoincidentEnds{Plane::XZ, 3, -1e-12, 0.0},
        CoincidentEnds{Plane::XZ, 2, 0.0, -1e-12}, CoincidentEnds{Plane::YZ, 3, 0.0, 0.0},
        CoincidentEnds{Plane::YZ, 2, 0.0, 1e-12}, CoincidentEnds{Plane::YZ, 3, 0.0, -1e-12}));

TEST(ArcAngles, AnEndJustShortOfTheStartIsANearlyFullCircleAndJustPastItAShortArc)
{
    // 0.01 rad either way of the start on a circle of radius 5 round the origin.
    const Point3 centre{0, 0, 0};
    const Point3 start{5, 0, 0};
    const Point3 behind{5 * std::cos(-0.01), 5 * std::sin(-0.01), 0};
    ArcAngles angles;
    ASSERT_TRUE(arcAngles(Plane::XY, 3, start, behind, centre, angles));
    EXPECT_NEAR(angles.end - angles.start, kTurn - 0.01, 1e-9);
    ASSERT_TRUE(arcAngles(Plane::XY, 2, start, behind, centre, angles));
    EXPECT_NEAR(angles.end - angles.start, -0.01, 1e-9);
    ASSERT_TRUE(arcAngles(Plane::YZ, 3, {0, 5, 0}, {0, 5 * std::cos(0.01), 5 * std::sin(0.01)},
                          centre, angles));
    EXPECT_NEAR(angles.end - angles.start, 0.01, 1e-9);
}

} // namespace
} // namespace ruvize
