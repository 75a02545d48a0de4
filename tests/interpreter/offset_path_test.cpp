/*
 * Feeds single moves to offsetLine and offsetArc, together with the move that follows, and checks
 * the returned end position, the error and the calls recorded in a sink. The move after matters
 * because the end position is where the offsets of both moves join: at a miter point, on an offset
 * circle, or at the end of a corner arc. Tests that run several moves pass each returned end in as
 * the tool position of the next call, while the programmed position stays on the uncompensated
 * path. A default NextMove stands for no following move. Refused moves are also checked for
 * leaving the sink empty.
 */
#include "interpreter/offset_path.h"
#include "tests/interpreter/path_geometry.h"
#include "tests/interpreter/recording_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ruvize {
namespace {

using testing::PathCall;
using testing::RecordingSink;
constexpr double pi = std::numbers::pi;

// Only kind and end are set, since a straight move has no centre, radius or direction; the other
// fields keep their defaults.
NextMove straightTo(double x, double y, double z = 0.0)
{
    NextMove next;
    next.kind = NextMove::Kind::Straight;
    next.end = {x, y, z};
    return next;
}

NextMove arcAround(double cx, double cy, double radius, double startAngle, int direction)
{
    NextMove next;
    next.kind = NextMove::Kind::Arc;
    next.centre = {cx, cy, 0.0};
    next.radius = radius;
    next.startAngle = startAngle;
    next.direction = direction;
    // The end is a point on the circle one radian counter-clockwise of the start, whatever the
    // direction. A clockwise arc to it would therefore take the long way round, 2π - 1 radians.
    next.end = {cx + radius * std::cos(startAngle + 1.0), cy + radius * std::sin(startAngle + 1.0)};
    return next;
}

// The programmed point lies on the uncompensated path and the tool point is where the tool centre
// really is. They are normally one tool radius apart; passing the same point twice describes a
// tool that is not yet offset.
OffsetStart from(CompensationSide side, double toolRadius, PathPoint programmed, PathPoint tool)
{
    return {side, toolRadius, programmed, tool};
}

// The arcs among the calls: the straight moves of the joins come with them.
std::vector<PathCall> arcs(const RecordingSink &sink)
{
    std::vector<PathCall> found;
    for (const PathCall &call : sink.calls)
        if (call.kind == PathCall::Kind::Arc)
            found.push_back(call);
    return found;
}

// The tolerance only allows for rounding in the trigonometry. The checks are EXPECT, so a wrong
// point reports each coordinate that is off instead of stopping at the first.
void expectPoint(const PathPoint &p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(OffsetLine, SquareCornersAreMiterPointsToolRadiusFromBothSides)
{
    // Counter-clockwise square, tool left (inside), tool diameter 10.
    const PathPoint corners[] = {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 50, 0}, {0, 0, 0}};
    // Each corner is where two offset sides cross. The side y = 0 moves up to y = 5 and the side x
    // = 50 moves in to x = 45, which gives (45, 5) for the first.
    const double expected[][2] = {{45, 5}, {45, 45}, {5, 45}, {5, 5}};
    PathPoint tool{5, 5, 0};
    for (int i = 0; i < 4; ++i) {
        RecordingSink sink;
        // The last corner repeats the first, so the move after the closing side is the one to
        // corners[1]. For i = 3, i + 2 is 5, past the end of the array, and index 1 gives (50, 0).
        const PathPoint &next = corners[i + 2 <= 4 ? i + 2 : 1];
        const OffsetEnd end = offsetLine(from(CompensationSide::Left, 5.0, corners[i], tool),
                                         corners[i + 1], straightTo(next.x, next.y), sink);
        ASSERT_EQ(end.error, nullptr);
        expectPoint(end.end, expected[i][0], expected[i][1], 0.0);
        EXPECT_TRUE(arcs(sink).empty());
        // The next side starts from where this one left the tool, so an error in one join would
        // carry on round the square.
        tool = end.end;
    }
}

TEST(OffsetLine, ToolRightOfTheSameSquareGoesOutside)
{
    RecordingSink sink;
    const OffsetEnd end = offsetLine(from(CompensationSide::Right, 5.0, {0, 0, 0}, {0, -5, 0}),
                                     {50, 0, -1}, straightTo(50, 50), sink);
    ASSERT_EQ(end.error, nullptr);
    // Right of +x is y = -5 and right of +y is x = 55, so the join lies beyond the programmed
    // corner. The height comes from the end of the move, not from its start.
    expectPoint(end.end, 55, -5, -1);
}

// Left of a move along +x is +y, but left of the way back is -y, so the tool has to change sides
// at (10, 0). For the left case it goes clockwise from (10, 2) through (12, 0) to (10, -2); the
// right case is the mirror image.
TEST(OffsetLine, ReversalInsertsHalfCircleAroundTheTurningPoint)
{
    struct Case {
        CompensationSide side;
        int direction;
        double startY;
    };
    for (const Case c : {Case{CompensationSide::Left, clockwise, 2.0},
                         Case{CompensationSide::Right, counterClockwise, -2.0}}) {
        RecordingSink sink;
        const OffsetEnd end = offsetLine(from(c.side, 2.0, {0, 0, 1}, {0, c.startY, 1}), {10, 0, 1},
                                         straightTo(0, 0), sink);
        ASSERT_EQ(end.error, nullptr);
        expectPoint(end.end, 10, -c.startY, 1);
        ASSERT_EQ(arcs(sink).size(), 1u);
        const PathCall arc = arcs(sink)[0];
        EXPECT_EQ(arc.kind, PathCall::Kind::Arc);
        EXPECT_EQ(arc.direction, c.direction);
        expectPoint(arc.point, 10, 0, 1);
        // The start and end of a recorded arc are vectors from its centre, not positions. With the
        // centre at y = 0 the two happen to have the same y.
        EXPECT_NEAR(arc.start.y, c.startY, 1e-9);
        EXPECT_NEAR(arc.end.y, -c.startY, 1e-9);
        // Half a turn of radius R, round the far side of the turning point.
        const testing::ArcSweep sweep = testing::sweepOf(arc);
        EXPECT_NEAR(std::abs(sweep.to - sweep.from), pi, 1e-6);
        const double middle = (sweep.from + sweep.to) / 2.0;
        // The cosine is compared rather than the angle because the middle may be a whole turn away
        // from zero. The left case sweeps from π/2 to -π/2 with its middle at 0, the right case
        // from 3π/2 to 5π/2 with its middle at 2π.
        EXPECT_NEAR(std::cos(middle), 1.0, 1e-6);
    }
}

TEST(OffsetLine, LastMoveEndsToolRadiusOffItsEnd)
{
    RecordingSink sink;
    const OffsetEnd left = offsetLine(from(CompensationSide::Left, 3.0, {0, 0, 0}, {0, 3, 0}),
                                      {10, 0, -2}, NextMove{}, sink);
    expectPoint(left.end, 10, 3, -2);
    // This tool starts on the programmed path, not beside it. The move along +y still ends fully
    // offset, at x = 3, so the compensation is taken up within the one move.
    const OffsetEnd right = offsetLine(from(CompensationSide::Right, 3.0, {0, 0, 0}, {0, 0, 0}),
                                       {0, 10, 0}, NextMove{}, sink);
    expectPoint(right.end, 3, 10, 0);
    EXPECT_TRUE(arcs(sink).empty());
}

// A move of 0.00005 does not shift the tool in the plane, but its height is still followed: the
// tool stays at (4, 1) and goes to z = -3. The second case shows that a following move makes no
// difference, as no join moves the tool either.
TEST(OffsetLine, TooShortMoveKeepsTheToolWhereItIs)
{
    RecordingSink sink;
    const OffsetEnd alone = offsetLine(from(CompensationSide::Left, 3.0, {1, 1, 0}, {4, 1, 0}),
                                       {1.00005, 1, -3}, NextMove{}, sink);
    expectPoint(alone.end, 4, 1, -3);
    const OffsetEnd joined = offsetLine(from(CompensationSide::Left, 3.0, {1, 1, 0}, {4, 1, 0}),
                                        {1, 1.00005, 2}, straightTo(9, 9), sink);
    expectPoint(joined.end, 4, 1, 2);
}

TEST(OffsetLine, SmallToolTurnsASharpCornerWithAMiterNotALoop)
{
    // R² (1 + cos 90°) = 0.04 here; taken as a reversal it would loop round the corner
    // through the material on the inside.
    RecordingSink sink;
    const OffsetEnd end = offsetLine(from(CompensationSide::Left, 0.2, {0, 0, 0}, {0, 0.2, 0}),
                                     {10, 0, 0}, straightTo(10, 10), sink);
    ASSERT_EQ(end.error, nullptr);
    // The offset lines y = 0.2 and x = 10 - 0.2 cross here.
    expectPoint(end.end, 9.8, 0.2, 0);
    EXPECT_TRUE(arcs(sink).empty());
}

// The line reaches (0, 0) in the direction in which the arc leaves it, so both offsets meet
// straight above or below that point. On the left the offset circle has radius 5 - 1.5 = 3.5 and
// its lowest point is 5 - 3.5 = 1.5; on the right it has radius 6.5 and its lowest point is -1.5.
TEST(OffsetLine, TangentArcJoinsOnTheOffsetCircle)
{
    struct Case {
        CompensationSide side;
        double y;
    };
    for (const Case c : {Case{CompensationSide::Left, 1.5}, Case{CompensationSide::Right, -1.5}}) {
        RecordingSink sink;
        // Tool not yet offset: the lead-in move.
        const OffsetEnd end = offsetLine(from(c.side, 1.5, {-10, 0, 0}, {-10, 0, 0}), {0, 0, -1},
                                         arcAround(0, 5, 5, -pi / 2, counterClockwise), sink);
        ASSERT_EQ(end.error, nullptr);
        expectPoint(end.end, 0, c.y, -1);
        EXPECT_TRUE(arcs(sink).empty());
    }
}

TEST(OffsetLine, OutsideCornerOntoArcMeetsTheExtendedOffsetLine)
{
    RecordingSink sink;
    // Right turn onto a clockwise arc round (-2, 0); the tool is on the outside (left).
    const OffsetEnd end = offsetLine(from(CompensationSide::Left, 1.0, {-10, 0, 0}, {-10, 1, 0}),
                                     {0, 0, 0}, arcAround(-2, 0, 2, 0.0, clockwise), sink);
    ASSERT_EQ(end.error, nullptr);
    EXPECT_NEAR(end.end.y, 1.0, 1e-9);
    // The left of a clockwise arc is its outside, so the offset radius is 2 + 1 = 3. The line y =
    // 1 cuts that circle at x = -2 ± √8, which is 0.83 or -4.83.
    EXPECT_NEAR(std::hypot(end.end.x + 2, end.end.y), 3.0, 1e-9);
    // This picks the crossing ahead of the corner, at 0.83. The other one also satisfies the two
    // checks above, but lies back along the line.
    EXPECT_GT(end.end.x, 0.0);
}

// The arc leaves (0, 0) along -x, straight back against the line. The tool at (0, 1) has to reach
// the start of the inner offset circle, of radius 2 - 1 = 1 round (0, -2), which is (0, -1). It
// gets there clockwise round the corner point.
TEST(OffsetLine, ArcTurningBackGetsACornerArcOntoItsOffsetStart)
{
    RecordingSink sink;
    const OffsetEnd end =
        offsetLine(from(CompensationSide::Left, 1.0, {-10, 0, 0}, {-10, 1, 0}), {0, 0, 0},
                   arcAround(0, -2, 2, pi / 2, counterClockwise), sink);
    ASSERT_EQ(end.error, nullptr);
    expectPoint(end.end, 0, -1, 0);
    ASSERT_EQ(arcs(sink).size(), 1u);
    EXPECT_EQ(arcs(sink)[0].direction, clockwise);
    expectPoint(arcs(sink)[0].point, 0, 0, 0);
}

// The arc that follows has radius 4 with the tool inside it, which would leave an offset radius of
// 4 - 5 = -1. The line before it already reports this, and does so before it records a call.
TEST(OffsetLine, InsideArcSmallerThanTheToolFails)
{
    RecordingSink sink;
    const OffsetEnd end =
        offsetLine(from(CompensationSide::Left, 5.0, {-10, 0, 0}, {-10, 5, 0}), {0, 0, 0},
                   arcAround(0, 4, 4, -pi / 2, counterClockwise), sink);
    EXPECT_EQ(std::string(end.error), "ERROR : Tool diameter too large to offset this circle");
    EXPECT_TRUE(sink.calls.empty());
}

// The centre is on the left of a counter-clockwise arc and on the right of a clockwise one, so
// both cases put the tool inside. The offset radius would be 4 - 5 = -1.
TEST(OffsetArc, InsideArcOfRadiusFourWithTenMillimetreToolFails)
{
    struct Case {
        int direction;
        CompensationSide side;
    };
    for (const Case c : {Case{counterClockwise, CompensationSide::Left},
                         Case{clockwise, CompensationSide::Right}}) {
        RecordingSink sink;
        const OffsetEnd end = offsetArc(from(c.side, 5.0, {4, 0, 0}, {4, 0, 0}), {0, 4, 0},
                                        {0, 0, 0}, 4.0, pi / 2, c.direction, NextMove{}, sink);
        EXPECT_EQ(std::string(end.error), toolTooLargeMessage);
        EXPECT_TRUE(sink.calls.empty());
    }
}

// The offset radius is 4 - 4.005 = -0.005, which is accepted and taken as zero, unlike the -1 of
// the test above. The offset arc shrinks to its centre, so the tool ends at (0, 0).
TEST(OffsetArc, OffsetJustBelowZeroCountsAsZero)
{
    RecordingSink sink;
    const OffsetEnd end =
        offsetArc(from(CompensationSide::Left, 4.005, {4, 0, 0}, {0, 0, 0}), {0, 4, 0}, {0, 0, 0},
                  4.0, pi / 2, counterClockwise, NextMove{}, sink);
    ASSERT_EQ(end.error, nullptr);
    expectPoint(end.end, 0, 0, 0);
}

// Right of a counter-clockwise arc is outside, so the offset radius is 10 + 1 = 11. With no move
// to join, the end is simply the point at the end angle, (0, 11), at the height of the programmed
// end.
TEST(OffsetArc, LastArcEndsOnTheOffsetCircleAtItsEndAngle)
{
    RecordingSink sink;
    const OffsetEnd end =
        offsetArc(from(CompensationSide::Right, 1.0, {10, 0, 0}, {11, 0, 0}), {0, 10, -4},
                  {0, 0, 0}, 10.0, pi / 2, counterClockwise, NextMove{}, sink);
    ASSERT_EQ(end.error, nullptr);
    expectPoint(end.end, 0, 11, -4);
    ASSERT_EQ(arcs(sink).size(), 1u);
    const PathCall arc = arcs(sink)[0];
    EXPECT_EQ(arc.direction, counterClockwise);
    EXPECT_NEAR(arc.start.x, 11, 1e-9);
    EXPECT_NEAR(arc.end.y, 11, 1e-9);
}

// The line after the arc is only 0.00005 long and the arc is refused before anything is recorded.
// This differs from offsetLine given a short move of its own, which keeps the tool in place.
TEST(OffsetArc, JoiningAShortMoveFails)
{
    RecordingSink sink;
    const OffsetEnd end =
        offsetArc(from(CompensationSide::Left, 1.0, {10, 0, 0}, {9, 0, 0}), {0, 10, 0}, {0, 0, 0},
                  10.0, pi / 2, counterClockwise, straightTo(0.00005, 10), sink);
    EXPECT_EQ(std::string(end.error), "ERROR : Movement is too small to offset");
    EXPECT_TRUE(sink.calls.empty());
}

TEST(OffsetArc, InsideCornerOntoLineCutsTheArcShort)
{
    // Quarter circle counter-clockwise ending at (0, 10) heading -x, then a line straight up:
    // a right turn, so the tool on the right cuts the arc short where it meets the line.
    RecordingSink sink;
    const OffsetEnd end =
        offsetArc(from(CompensationSide::Right, 1.0, {10, 0, 0}, {11, 0, 0}), {0, 10, 0}, {0, 0, 0},
                  10.0, pi / 2, counterClockwise, straightTo(0, 20), sink);
    ASSERT_EQ(end.error, nullptr);
    // Tool right of the path: outside of the arc, then right of the upward line.
    EXPECT_NEAR(end.end.x, 1.0, 1e-9);
    // The offset circle of radius 11 meets the line x = 1 at y = √120, about 10.95. The lower
    // bound rejects the crossing at -10.95.
    EXPECT_GE(end.end.y, 10.0);
}

// The tool side swaps between inside and outside at the joint, so the two offset circles touch
// there. On the left the radii are 10 - 2 = 8 and 10 + 2 = 12, and both circles pass through x =
// 8, as 20 - 12 = 8. On the right both pass through x = 12.
TEST(OffsetArc, TangentArcsJoinWhereTheOffsetCirclesTouch)
{
    // S-curve: counter-clockwise round (0, 0) up to (10, 0), then clockwise round (20, 0).
    for (CompensationSide side : {CompensationSide::Left, CompensationSide::Right}) {
        RecordingSink sink;
        const double r = 2.0;
        const double first = side == CompensationSide::Left ? 10 - r : 10 + r;
        const OffsetEnd end =
            offsetArc(from(side, r, {0, -10, 0}, {0, -first, 0}), {10, 0, 0}, {0, 0, 0}, 10.0, 0.0,
                      counterClockwise, arcAround(20, 0, 10, pi, clockwise), sink);
        ASSERT_EQ(end.error, nullptr);
        EXPECT_NEAR(end.end.x, first, 1e-6);
        // The tolerance is wider than for x because touching circles run almost parallel near the
        // joint, so a tiny error in a radius shifts their crossing much further along y than along
        // x.
        EXPECT_NEAR(end.end.y, 0.0, 1e-3);
    }
}

// The offset circles have radii 11 and 6 round the same centre, so they never cross. The tool ends
// where the offset of the second arc starts, at (0, 6).
TEST(OffsetArc, ConcentricArcsFallBackToACornerArc)
{
    RecordingSink sink;
    const OffsetEnd end = offsetArc(from(CompensationSide::Right, 1.0, {10, 0, 0}, {11, 0, 0}),
                                    {0, 10, 0}, {0, 0, 0}, 10.0, pi / 2, counterClockwise,
                                    arcAround(0, 0, 5, pi / 2, counterClockwise), sink);
    ASSERT_EQ(end.error, nullptr);
    EXPECT_NEAR(end.end.y, 6.0, 1e-9);
    // The distance between the two centres is zero, and a crossing computed by dividing by it
    // would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(end.end.x));
}

// The tool radius is subtracted when the tool is on the side of the centre, which is the left for
// counter-clockwise and the right for clockwise, and is added otherwise.
TEST(OffsetRadius, InsideOfTheTurnIsSmaller)
{
    EXPECT_DOUBLE_EQ(offsetRadius(10, clockwise, CompensationSide::Right, 1), 9);
    EXPECT_DOUBLE_EQ(offsetRadius(10, counterClockwise, CompensationSide::Left, 1), 9);
    EXPECT_DOUBLE_EQ(offsetRadius(10, clockwise, CompensationSide::Left, 1), 11);
    EXPECT_DOUBLE_EQ(offsetRadius(10, counterClockwise, CompensationSide::Right, 1), 11);
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// The sweeps are added with their signs, counter-clockwise positive, so arcs in opposite
// directions cancel. Corner arcs from the joins count too.
double sweptAngle(const testing::RecordingSink &sink)
{
    double total = 0.0;
    for (const testing::PathCall &call : sink.calls)
        if (call.kind == testing::PathCall::Kind::Arc) {
            const testing::ArcSweep sweep = testing::sweepOf(call);
            total += sweep.to - sweep.from;
        }
    return total;
}

TEST(OffsetArc, FullCircleStaysFullWhenTheJoinStartsItBehindItsStart)
{
    // Radial lead-in from the centre, tool right (outside the counter-clockwise circle): the
    // lead-in meets the offset circle 5.2 degrees before the circle's start.
    testing::RecordingSink sink;
    const OffsetEnd lead = offsetLine({CompensationSide::Right, 1.0, {0, 0, 0}, {0, 0, 0}},
                                      {10, 0, 0}, arcAround(0, 0, 10, 0.0, counterClockwise), sink);
    ASSERT_EQ(lead.error, nullptr);
    // The lead-in runs along y = -1 and meets the offset circle of radius 11 at an angle of
    // -asin(1/11), just short of the programmed start.
    EXPECT_LT(lead.end.y, 0.0);
    const OffsetEnd circle =
        offsetArc({CompensationSide::Right, 1.0, {10, 0, 0}, lead.end}, {10, 0, 0}, {0, 0, 0}, 10.0,
                  2 * pi, counterClockwise, NextMove{}, sink);
    ASSERT_EQ(circle.error, nullptr);
    // The tool must cover the whole circle as well as the 5.2 degrees before its start. sweepOf
    // gives a single arc less than 2π + 0.001, so this total of about 365.2 degrees can only come
    // from more than one recorded arc.
    EXPECT_NEAR(sweptAngle(sink), 2 * pi + std::asin(1.0 / 11.0), 1e-6);
}

TEST(OffsetArc, ArcTrimmedAwayByItsCornersIsLeftOutRatherThanLoopingRound)
{
    // A 10 degree arc between a straight and a left turn onto a line at 100 degrees, tool on
    // the inside: the join onto the line lies 15 degrees behind where the arc's offset starts.
    const double end = -pi / 2 + 10 * pi / 180;
    const PathPoint arcEnd{10 * std::cos(end), 10 + 10 * std::sin(end), 0};
    const double heading = 100 * pi / 180;
    testing::RecordingSink sink;
    const OffsetEnd lead =
        offsetLine({CompensationSide::Left, 3.0, {-20, 0, 0}, {-20, 3, 0}}, {0, 0, 0},
                   arcAround(0, 10, 10, -pi / 2, counterClockwise), sink);
    ASSERT_EQ(lead.error, nullptr);
    const OffsetEnd arc = offsetArc(
        {CompensationSide::Left, 3.0, {0, 0, 0}, lead.end}, arcEnd, {0, 10, 0}, 10.0, end,
        counterClockwise,
        straightTo(arcEnd.x + 20 * std::cos(heading), arcEnd.y + 20 * std::sin(heading)), sink);
    ASSERT_EQ(arc.error, nullptr);
    EXPECT_TRUE(arcs(sink).empty()) << testing::describe(sink.calls);
    // Where the next move's offset meets the offset circle.
    EXPECT_NEAR(std::hypot(arc.end.x, arc.end.y - 10), 7.0, 1e-9);
    // The join at -105.4 degrees lies left of the centre, at x of about -1.86, which tells it from
    // the other crossing of line and circle.
    EXPECT_LT(arc.end.x, 0.0);
}

// The offset of the line passes about 9.82 from the arc's centre, while the offset circle has a
// radius of only 10 - 3 = 7, so there is no point at which to join.
TEST(OffsetArc, InsideCornerWhoseOffsetsNeverMeetIsRefused)
{
    // A 2 degree arc, then a sharp left turn: the offset of the next line passes the offset
    // circle by; a corner arc there would circle round the corner point through the material.
    const double end = -pi / 2 + 2 * pi / 180;
    const PathPoint arcEnd{10 * std::cos(end), 10 + 10 * std::sin(end), 0};
    testing::RecordingSink sink;
    const OffsetEnd arc =
        offsetArc({CompensationSide::Left, 3.0, {0, 0, 0}, {0, 3, 0}}, arcEnd, {0, 10, 0}, 10.0,
                  end, counterClockwise, straightTo(arcEnd.x - 20, arcEnd.y + 20), sink);
    ASSERT_NE(arc.error, nullptr);
    EXPECT_EQ(std::string(arc.error), toolTooLargeMessage);
    EXPECT_TRUE(sink.calls.empty());
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// The move goes down from z = 1 to z = -3 and turns back there. The half circle comes after the
// descent, so it must be at -3, not at the starting height.
TEST(OffsetLine, CornerArcIsAtTheHeightTheMoveGoesTo)
{
    testing::RecordingSink sink;
    const OffsetEnd end = offsetLine({CompensationSide::Left, 2.0, {0, 0, 1}, {0, 2, 1}},
                                     {10, 0, -3}, straightTo(0, 0, -3), sink);
    ASSERT_EQ(end.error, nullptr);
    ASSERT_EQ(arcs(sink).size(), 1u);
    EXPECT_DOUBLE_EQ(arcs(sink)[0].point.z, -3);
    EXPECT_DOUBLE_EQ(end.end.z, -3);
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// On the tool side the offsets of these nearly opposite lines cross far from the tip, at about
// (-40.02, 1), so the tool stops some 40 short of the corner.
TEST(OffsetLine, NotchOnTheToolSideJoinsAtTheMiterPointInsteadOfLoopingRoundItsTip)
{
    // Back along the x axis, then nearly straight back (a 177 degree turn to the left).
    testing::RecordingSink inside;
    const OffsetEnd notch = offsetLine({CompensationSide::Left, 1.0, {-100, 0, 0}, {-100, 1, 0}},
                                       {0, 0, 0}, straightTo(-100, 5), inside);
    ASSERT_EQ(notch.error, nullptr);
    EXPECT_TRUE(arcs(inside).empty());
    EXPECT_NEAR(notch.end.y, 1.0, 1e-9);
    // One tool radius from the second line too.
    const PlaneVector along = PlaneVector{-100, 5} * (1.0 / std::hypot(100.0, 5.0));
    // The cross product of a unit vector along the second line with a point is that point's
    // distance from the line, because the line passes through (0, 0).
    EXPECT_NEAR(std::abs(along.cross(planeOf(notch.end))), 1.0, 1e-9);

    // The same turn with the tool on the outside goes round the tip.
    testing::RecordingSink outside;
    const OffsetEnd tip = offsetLine({CompensationSide::Right, 1.0, {-100, 0, 0}, {-100, -1, 0}},
                                     {0, 0, 0}, straightTo(-100, 5), outside);
    ASSERT_EQ(tip.error, nullptr);
    ASSERT_EQ(arcs(outside).size(), 1u);
    EXPECT_EQ(arcs(outside)[0].direction, counterClockwise);
}

// For this tool R² (1 + cos 90°) is 0.04. On the outside that gives a corner arc round (10, 0)
// from (10, 0.2) to (10.2, 0). With a radius of 5 the same term is 25, and the outside corner of
// the square ends at its miter point instead.
TEST(OffsetLine, SmallToolRoundsAnOutsideCornerAndMitersAnInsideOne)
{
    testing::RecordingSink sink;
    // Right turn with the tool on the left: outside, R² (1 + cos 90°) below the threshold.
    const OffsetEnd outside = offsetLine({CompensationSide::Left, 0.2, {0, 0, 0}, {0, 0.2, 0}},
                                         {10, 0, 0}, straightTo(10, -10), sink);
    ASSERT_EQ(arcs(sink).size(), 1u);
    EXPECT_NEAR(outside.end.x, 10.2, 1e-9);
    EXPECT_NEAR(outside.end.y, 0.0, 1e-9);
    // Without this the corner arc of the first case would still be counted in the check that the
    // inside corner has none.
    sink.calls.clear();
    const OffsetEnd inside = offsetLine({CompensationSide::Left, 0.2, {0, 0, 0}, {0, 0.2, 0}},
                                        {10, 0, 0}, straightTo(10, 10), sink);
    EXPECT_TRUE(arcs(sink).empty());
    EXPECT_NEAR(inside.end.x, 9.8, 1e-9);
    EXPECT_NEAR(inside.end.y, 0.2, 1e-9);
}

} // namespace
} // namespace ruvize
