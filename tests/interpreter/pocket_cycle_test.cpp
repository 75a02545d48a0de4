/*
 * Runs cutPocket on rectangular (54), circular (55) and triangular (56) pockets and compares the
 * calls it records, mostly as text, with the expected loops. At each depth level the cycle plunges
 * at one feed, cuts a closed loop at another, and repeats with a smaller loop until the shape is
 * used up. The tests pick out loops and levels by the plunge feed, so the feeds set in pocket()
 * and the values looked for in the helpers must agree. The refusal tests also check that a
 * rejected pocket records no calls at all.
 */
#include "interpreter/pocket_cycle.h"
#include "tests/interpreter/recording_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruvize {
namespace {

using testing::describe;
using testing::number;
using testing::PathCall;
using testing::RecordingSink;

// The defaults give the three levels 0, -1 and -2, with a start height of 5. Setting depthPerPass
// to 0 leaves only the first level, which many tests use to look at a single set of loops.
Pocket pocket(int code, double x, double y, double diameter)
{
    Pocket p;
    p.code = code;
    p.start = {0, 0, 5};
    p.x = x;
    p.y = y;
    p.depth = -2;
    p.firstDepth = 0;
    p.depthPerPass = 1;
    p.plungeFeed = 50;
    p.cuttingFeed = 200;
    p.toolDiameter = diameter;
    return p;
}

// The plunge depths, one per loop.
std::vector<double> plunges(const RecordingSink &sink)
{
    std::vector<double> depths;
    // The depth is read from the call after the feed change, so the last call is never a
    // candidate. Writing the bound as k + 1 also keeps an empty sink from wrapping round below
    // zero.
    for (std::size_t k = 0; k + 1 < sink.calls.size(); ++k)
        if (sink.calls[k].kind == PathCall::Kind::SetFeed && sink.calls[k].value == 50)
            depths.push_back(sink.calls[k + 1].point.z);
    return depths;
}

// The loop is closed by going back to the first corner, which is also where it plunges. The list
// must not be empty.
std::string loop(const std::vector<std::pair<double, double>> &corners, double z)
{
    const auto at = [z](std::pair<double, double> p) {
        return "F(" + number(p.first) + "," + number(p.second) + "," + number(z) + ")";
    };
    std::string text = "S50 " + at(corners.front()) + " S200";
    for (std::size_t k = 1; k < corners.size(); ++k)
        text += " " + at(corners[k]);
    return text + " " + at(corners.front());
}

// Each loop lies one tool radius, 2, inside the one before: 20 x 10, 16 x 6, 12 x 2. The next
// would have a height of -2, so it collapses onto the middle line y = 5, and its corners come in a
// different order from the others. Every level ends with a rapid up from the last loop and starts
// again from the first corner.
TEST(RectangularPocket, TwentyByTenWithFourMillimetreToolLoopsInwards)
{
    RecordingSink sink;
    const PocketEnd end = cutPocket(pocket(54, 20, 10, 4), sink);
    ASSERT_EQ(end.error, nullptr);
    std::string expected;
    for (double z : {0.0, -1.0, -2.0}) {
        expected += "R(0,0,5) " + loop({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, z) + " " +
                    loop({{2, 2}, {18, 2}, {18, 8}, {2, 8}}, z) + " " +
                    loop({{4, 4}, {16, 4}, {16, 6}, {4, 6}}, z) + " " +
                    loop({{6, 5}, {6, 5}, {14, 5}, {14, 5}}, z) + " R(6,5,5) ";
    }
    expected += "R(0,0,5)";
    EXPECT_EQ(describe(sink.calls), expected);
    EXPECT_DOUBLE_EQ(end.position.z, 5);
}

TEST(RectangularPocket, CompensationShrinksByTheToolAndTurnsTheOtherWay)
{
    Pocket p = pocket(54, 20, 10, 4);
    p.compensation = CompensationSide::Left;
    p.depthPerPass = 0;
    RecordingSink sink;
    cutPocket(p, sink);
    const std::string text = describe(sink.calls);
    // The first plunge is at position 8, right after the opening rapid, so searching from 10 finds
    // the second one and cuts out exactly one loop. Its second corner is (2, 8), not (18, 2),
    // which makes it clockwise.
    EXPECT_EQ(text.substr(0, text.find(" S50", 10)),
              "R(2,2,5) " + loop({{2, 2}, {2, 8}, {18, 8}, {18, 2}}, 0));
    // Insets 2, 4 and 6; the loop along the programmed outline is left out.
    EXPECT_EQ(plunges(sink).size(), 3u);
}

TEST(RectangularPocket, NegativeExtentsShrinkTowardsTheMiddleToo)
{
    RecordingSink sink;
    Pocket p = pocket(54, -20, -10, 4);
    p.depthPerPass = 0;
    cutPocket(p, sink);
    const std::string text = describe(sink.calls);
    EXPECT_NE(text.find(loop({{-6, -5}, {-6, -5}, {-14, -5}, {-14, -5}}, 0)), std::string::npos)
        << text;
}

TEST(PocketDepth, LevelsGoDownByDAndStopAtZ)
{
    struct Case {
        double first, depth, step;
        std::vector<double> levels;
    };
    // With a depth of -2.5 the last step is shortened to end exactly there. A step of 0 cuts only
    // the first level, equal depths give one level, and a bottom above the first depth is reached
    // in a single step.
    for (const Case &c : {Case{0, -2, 1, {0, -1, -2}}, Case{0, -2.5, 1, {0, -1, -2, -2.5}},
                          Case{0, -2, 0, {0}}, Case{-1, -1, 1, {-1}}, Case{0, 3, 1, {0, 3}}}) {
        Pocket p = pocket(54, 4, 4, 4);
        p.firstDepth = c.first;
        p.depth = c.depth;
        p.depthPerPass = c.step;
        RecordingSink sink;
        cutPocket(p, sink);
        std::vector<double> levels;
        // A level can have several loops, each with its own plunge, so repeats of the same depth
        // are dropped.
        for (double z : plunges(sink))
            if (levels.empty() || levels.back() != z)
                levels.push_back(z);
        EXPECT_EQ(levels, c.levels);
    }
}

// The radius is the distance from the start to the centre, 10, and shrinks by 2 each time. At zero
// there is a last plunge at the centre but no circle, as its radius vectors would have no length.
TEST(CircularPocket, LoopsShrinkByTheToolRadiusToTheCentre)
{
    Pocket p = pocket(55, 0, 0, 4);
    p.start = {10, 0, 5};
    p.depthPerPass = 0;
    RecordingSink sink;
    const PocketEnd end = cutPocket(p, sink);
    ASSERT_EQ(end.error, nullptr);
    std::string expected = "R(10,0,5)";
    for (int r : {10, 8, 6, 4, 2})
        expected += " S50 F(" + std::to_string(r) + ",0,0) S200 CW(0,0,0)[" + std::to_string(r) +
                    ",0][" + std::to_string(r) + ",0]";
    expected += " S50 F(0,0,0) S200 R(0,0,5) R(10,0,5)";
    EXPECT_EQ(describe(sink.calls), expected);
}

// The first radius is 9 - 2 = 7. Steps of 2 lead to 1 and the next would be negative, so here
// there is no plunge at the centre.
TEST(CircularPocket, CompensationStartsOneRadiusInAndRunsCounterClockwiseOnTheLeft)
{
    Pocket p = pocket(55, 0, 0, 4);
    p.start = {0, 9, 5};
    p.depthPerPass = 0;
    p.compensation = CompensationSide::Left;
    RecordingSink sink;
    cutPocket(p, sink);
    EXPECT_EQ(describe(sink.calls).substr(0, 44), "R(0,7,5) S50 F(0,7,0) S200 CCW(0,0,0)[0,7][0");
    EXPECT_EQ(plunges(sink).size(), 4u); // radii 7, 5, 3, 1
}

// The first radius would be 4 - 5 = -1. This is not an error: only the rapid to the start is
// recorded.
TEST(CircularPocket, PocketSmallerThanTheToolIsLeftUncutUnderCompensation)
{
    Pocket p = pocket(55, 0, 0, 10);
    p.start = {4, 0, 5};
    p.compensation = CompensationSide::Right;
    RecordingSink sink;
    const PocketEnd end = cutPocket(p, sink);
    EXPECT_EQ(end.error, nullptr);
    EXPECT_EQ(describe(sink.calls), "R(4,0,5)");
}

// Start and centre coincide, which leaves a radius of zero and no circle to cut.
TEST(CircularPocket, StartAtTheCentreIsRefused)
{
    Pocket p = pocket(55, 0, 0, 4);
    RecordingSink sink;
    const PocketEnd end = cutPocket(p, sink);
    ASSERT_NE(end.error, nullptr);
    EXPECT_EQ(std::string(end.error), pocketCentreMessage);
    EXPECT_TRUE(sink.calls.empty());
}

// The sides 30 and 8 and the hypotenuse of about 31.05 give an inradius of (30 + 8 - 31.05) / 2,
// about 3.48, so a tool of radius 5 does not fit.
TEST(TriangularPocket, NarrowTriangleUnderCompensationIsSkippedWithoutMessage)
{
    Pocket p = pocket(56, 30, 0, 10);
    p.i = 0;
    p.j = 8;
    p.compensation = CompensationSide::Left;
    RecordingSink sink;
    const PocketEnd end = cutPocket(p, sink);
    EXPECT_EQ(end.error, nullptr);
    EXPECT_EQ(describe(sink.calls), "R(0,0,5)");
}

TEST(TriangularPocket, InsetLoopsKeepEverySideOneRadiusInside)
{
    Pocket p = pocket(56, 30, 0, 4);
    p.i = 0;
    p.j = 30;
    p.compensation = CompensationSide::Right;
    p.depthPerPass = 0;
    RecordingSink sink;
    cutPocket(p, sink);
    const std::string text = describe(sink.calls);
    // First loop inset by the radius: the right-angled corner moves to (2, 2); not G41, so
    // the third vertex comes first.
    EXPECT_EQ(text.substr(0, 9), "R(2,2,5) ");
    const std::vector<double> levels = plunges(sink);
    ASSERT_GE(levels.size(), 2u);
    // Successive loops' corners at the right angle step diagonally by the radius.
    std::vector<PathPoint> corners;
    for (std::size_t k = 0; k + 1 < sink.calls.size(); ++k)
        if (sink.calls[k].kind == PathCall::Kind::SetFeed && sink.calls[k].value == 50)
            corners.push_back(sink.calls[k + 1].point);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const double expected = 2.0 + 2.0 * static_cast<double>(k);
        EXPECT_NEAR(corners[k].x, expected, 1e-9);
        EXPECT_NEAR(corners[k].y, expected, 1e-9);
    }
    // The triangle's inradius is 8.79: loops at inset 2, 4, 6 and 8; the last is narrower than
    // the tool diameter, so the cycle stops after it.
    EXPECT_EQ(corners.size(), 4u);
}

// Loops shrink by an amount taken from the tool, so a diameter of zero would repeat the same loop
// for ever. It is not the same as having no diameter, which falls back to a default size.
TEST(PocketBounds, ZeroDiameterToolIsRefusedForEveryShape)
{
    for (int code : {54, 55, 56}) {
        Pocket p = pocket(code, 20, 10, 0);
        p.start = {1, 1, 5};
        p.j = 10;
        RecordingSink sink;
        const PocketEnd end = cutPocket(p, sink);
        ASSERT_NE(end.error, nullptr) << code;
        EXPECT_EQ(std::string(end.error), pocketToolMessage);
        EXPECT_TRUE(sink.calls.empty());
    }
}

// This diameter is above zero, but stepping in by 5e-13 at a time would take about 1e13 loops to
// close a width of 10.
TEST(PocketBounds, StepThatCannotShrinkTheLoopIsRefused)
{
    for (int code : {54, 55, 56}) {
        Pocket p = pocket(code, 20, 10, 1e-12);
        p.start = {1, 1, 5};
        p.j = 10;
        RecordingSink sink;
        const PocketEnd end = cutPocket(p, sink);
        ASSERT_NE(end.error, nullptr) << code;
        EXPECT_EQ(std::string(end.error), pocketLoopsMessage);
        EXPECT_TRUE(sink.calls.empty());
    }
}

// Going down 2 in steps of 1e-12 would take 2e12 levels.
TEST(PocketBounds, DepthStepThatCannotReachTheBottomIsRefused)
{
    Pocket p = pocket(54, 20, 10, 4);
    p.depthPerPass = 1e-12;
    RecordingSink sink;
    const PocketEnd end = cutPocket(p, sink);
    ASSERT_NE(end.error, nullptr);
    EXPECT_EQ(std::string(end.error), pocketLevelsMessage);
    EXPECT_TRUE(sink.calls.empty());
}

// The rectangle steps in by 5 on each side, half the default size, but the circle's radius drops
// by the full 10 per loop. With a tool of diameter 4 it drops by only the tool radius.
TEST(PocketTool, WithoutACurrentToolTheSizeIsTen)
{
    Pocket rectangle = pocket(54, 20, 10, 0);
    rectangle.toolDiameter.reset();
    rectangle.depthPerPass = 0;
    RecordingSink sink;
    cutPocket(rectangle, sink);
    EXPECT_EQ(plunges(sink).size(), 2u); // 20 x 10, then 10 x 0

    Pocket circle = pocket(55, 0, 0, 0);
    circle.toolDiameter.reset();
    circle.start = {25, 0, 5};
    circle.depthPerPass = 0;
    RecordingSink circles;
    cutPocket(circle, circles);
    EXPECT_EQ(plunges(circles).size(), 3u); // radii 25, 15, 5
}

// Uninterrupted, this pocket needs about a thousand loops of seven calls on every level. The bound
// of 40 leaves room to finish the loop in hand after the fault, but not to carry on.
TEST(PocketCycle, StopsLoopingOnceAFaultIsPending)
{
    Pocket p = pocket(54, 2000, 1000, 1);
    RecordingSink sink;
    sink.faultAfter(20);
    cutPocket(p, sink);
    EXPECT_LE(sink.calls.size(), 40u);
}

} // namespace
} // namespace ruvize
