// Helices in the executor: where the tool passes and ends, what the view and the machine get.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace ruvize::testing {
namespace {

struct HelixCase {
    const char *name;
    std::string turn; // a full turn from (0, 0, 0) that moves the normal coordinate by -4
    Point3 halfway;   // where the tool is after half the turn
    int normal;       // the axis normal to the plane
};

void PrintTo(const HelixCase &c, std::ostream *out)
{
    *out << c.name;
}

// The read-outs of every point the executor passed, in order.
std::vector<Point3> shownPoints(const RecordingStatus &status)
{
    std::vector<Point3> points;
    const std::vector<std::string> shown = status.positions();
    for (std::size_t i = 0; i + 2 < shown.size(); i += 3)
        points.push_back({std::atof(shown[i].c_str() + 2), std::atof(shown[i + 1].c_str() + 2),
                          std::atof(shown[i + 2].c_str() + 2)});
    return points;
}

class HelixPath : public ::testing::TestWithParam<HelixCase> {};

TEST_P(HelixPath, IsHalfwayThereAfterHalfATurnAndEndsOnTheTarget)
{
    RunHarness h;
    RecordingStatus status;
    h.show(nullptr, &status);
    h.run({kOrigin, "N2G00X0Y0Z0", GetParam().turn, "N20M02"});
    ASSERT_EQ(h.message(), "M02 PROGRAM END");
    // The rapid move, the turn's 50 segments and its end.
    const std::vector<Point3> points = shownPoints(status);
    ASSERT_EQ(points.size(), 52u);
    const Point3 halfway = points[25];
    EXPECT_NEAR(halfway.x, GetParam().halfway.x, 1e-4);
    EXPECT_NEAR(halfway.y, GetParam().halfway.y, 1e-4);
    EXPECT_NEAR(halfway.z, GetParam().halfway.z, 1e-4);
    // On the circle to rounding, at the height of the target exactly.
    const Point3 target = h.controller->modal().programmedPosition;
    const Point3 &tool = h.executor->toolPosition();
    EXPECT_EQ(points.back(), target);
    EXPECT_LT(std::hypot(tool.x - target.x, tool.y - target.y, tool.z - target.z), 1e-12);
    EXPECT_EQ(tool[GetParam().normal], -4.0);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, HelixPath,
    ::testing::Values(HelixCase{"XY", "N10G03X0Y0Z-4I5J0F100", {10, 0, -2}, 2},
                      HelixCase{"XZ", "N10G18G03X0Y-4Z0I5K0F100", {10, -2, 0}, 1},
                      HelixCase{"YZ", "N10G19G03X-4Y0Z0J5K0F100", {-2, 10, 0}, 0}));

TEST(HelixDrawing, TheZGaugeFollowsTheHelixDown)
{
    RunHarness h;
    RecordingView view;
    h.show(&view);
    h.run({kOrigin, "N2G00X0Y0Z0", "N10G03X0Y0Z-20I10J0F100", "N20M02"});
    ASSERT_EQ(h.message(), "M02 PROGRAM END");
    ASSERT_EQ(view.paths.size(), 1u + 50u);
    // The view's gauge is -Z in pixels: down a pixel in twenty for each of the 50 segments.
    for (std::size_t i = 1; i < view.paths.size(); ++i) {
        const RecordingView::Path &segment = view.paths[i];
        EXPECT_EQ(segment.colour.green, 255);
        EXPECT_NEAR(segment.to.gaugeY, 20.0 * static_cast<double>(i) / 50.0, 0.5) << i;
    }
    EXPECT_EQ(view.paths.back().to, (ViewPixel{0, 0, 20}));
    EXPECT_EQ(view.marks.back(), (ViewPixel{0, 0, 20}));
}

TEST(HelixOnTheMachine, AnXyHelixIsOneArcMoveEndingAtItsHeight)
{
    RunHarness h(true);
    h.run({kOrigin, "N10G00X90Y80Z70", "N20G03X90Y80Z66I-10J0F100", "N30M02"}, RunMode::Machine);
    ASSERT_EQ(h.message(), "M02 PROGRAM END");
    EXPECT_NE(std::find(h.log.calls.begin(), h.log.calls.end(),
                        "MoveArc -20.0000 -20.0000 -30.0000 0.0000 6.2832 10.0000 100.0000 to "
                        "-34.0000"),
              h.log.calls.end());
}

} // namespace
} // namespace ruvize::testing
