/*
 * Checks the geometric constructions on lines and arcs against results that can be worked out by
 * hand. Most inputs are chosen so that centres and tangent points fall on round numbers or simple
 * square roots. Where several solutions exist, the pick or target positions passed in choose one,
 * and the tests move those positions to reach different solutions. A construction without a
 * solution returns an empty optional, so the tests assert the result before reading it in most
 * places. Angles are in radians and arcs run counter-clockwise, with the end angle above the start
 * angle.
 */
#include "cad/constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ruvize {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-9;

// Z is compared even when the caller leaves it out, so a short call also demands that the result
// lies at Z 0.
void expectPoint(const Point3 &actual, double x, double y, double z = 0.0, double eps = 1e-6)
{
    EXPECT_NEAR(actual.x, x, eps);
    EXPECT_NEAR(actual.y, y, eps);
    EXPECT_NEAR(actual.z, z, eps);
}

Point3 arcPoint(const CadArc &arc, double angle)
{
    return {arc.cx + arc.radius * std::cos(angle), arc.cy + arc.radius * std::sin(angle), arc.cz};
}

// Measured in the XY plane only; Z is left out.
double distance(const Point3 &a, const Point3 &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(AngleRule, DirectionsCounterClockwiseFromXAndNoneForTinyVectors)
{
    const struct {
        double dx, dy, angle;
    } cases[] = {
        {1, 0, 0}, {0, 2, kPi / 2}, {-3, 0, kPi}, {0, -1, 3 * kPi / 2}, {1, -1, 7 * kPi / 4}};
    // Angles are expected from 0 up to a full turn, so straight down is 3 pi / 2 and not -pi / 2.
    for (const auto &c : cases)
        EXPECT_NEAR(angleOf(c.dx, c.dy).value(), c.angle, kEps) << c.dx << "," << c.dy;
    EXPECT_FALSE(angleOf(0, 0));
    // This vector is about 7e-6 long: not zero, but too short to give a dependable direction.
    EXPECT_FALSE(angleOf(5e-6, 5e-6));
    EXPECT_FALSE(angleOf(NAN, 1));
}

TEST(ArcThroughPoints, RunsCounterClockwiseThroughTheMiddle)
{
    std::optional<CadArc> upper = arcThroughPoints({10, 0, 3}, {0, 10, 3}, {-10, 0, 3});
    ASSERT_TRUE(upper);
    EXPECT_NEAR(upper->cx, 0, 1e-9);
    EXPECT_NEAR(upper->cy, 0, 1e-9);
    // The points are at Z 3, yet the arc is placed at Z 0.
    EXPECT_EQ(upper->cz, 0.0);
    EXPECT_NEAR(upper->radius, 10, 1e-9);
    EXPECT_NEAR(upper->startAngle, 0, 1e-9);
    EXPECT_NEAR(upper->endAngle, kPi, 1e-9);

    std::optional<CadArc> lower = arcThroughPoints({10, 0, 0}, {0, -10, 0}, {-10, 0, 0});
    ASSERT_TRUE(lower);
    // These points run clockwise, so the arc starts at the third one and ends at the first. Its
    // start is written as -pi, not pi, to stay below the end at 0.
    EXPECT_NEAR(lower->startAngle, -kPi, 1e-9);
    EXPECT_NEAR(lower->endAngle, 0, 1e-9);

    // An off-centre circle: all three points lie on the result.
    std::optional<CadArc> shifted = arcThroughPoints({7, 3, 0}, {2, 8, 0}, {-3, 3, 0});
    ASSERT_TRUE(shifted);
    EXPECT_NEAR(shifted->cx, 2, 1e-9);
    EXPECT_NEAR(shifted->cy, 3, 1e-9);
    EXPECT_NEAR(shifted->radius, 5, 1e-9);
}

TEST(ArcThroughPoints, CollinearOrCoincidentPointsGiveNoArc)
{
    EXPECT_FALSE(arcThroughPoints({0, 0, 0}, {5, 5, 0}, {10, 10, 0}));
    // Two equal points leave infinitely many circles through them and the third, so no arc is
    // chosen.
    EXPECT_FALSE(arcThroughPoints({0, 0, 0}, {0, 0, 0}, {10, 3, 0}));
    EXPECT_FALSE(arcThroughPoints({1, 1, 0}, {1, 1, 0}, {1, 1, 0}));
}

TEST(ArcByRadius, AnglesFromTheDirectionsOnlyAndEndAboveStart)
{
    // The two points are 48 and 10 away from the centre and the radius is 7.5: they give
    // directions only. Seen from (1, 2), one is straight up and the other straight to the left.
    std::optional<CadArc> arc = arcByRadius({1, 2, 4}, 7.5, {1, 50, 0}, {-9, 2, 0});
    ASSERT_TRUE(arc);
    expectPoint({arc->cx, arc->cy, arc->cz}, 1, 2, 4);
    EXPECT_EQ(arc->radius, 7.5);
    EXPECT_NEAR(arc->startAngle, kPi / 2, kEps);
    EXPECT_NEAR(arc->endAngle, kPi, kEps);

    // The end direction at a smaller angle than the start direction: 2 pi is added.
    std::optional<CadArc> wrapped = arcByRadius({0, 0, 0}, 5, {0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(wrapped);
    EXPECT_NEAR(wrapped->startAngle, kPi / 2, kEps);
    EXPECT_NEAR(wrapped->endAngle, 2 * kPi, kEps);

    // A start point on the centre has no direction, so no arc can be made.
    EXPECT_FALSE(arcByRadius({0, 0, 0}, 5, {0, 0, 0}, {1, 0, 0}));
}

TEST(Circle, RadiusIsTheDistanceInThePlane)
{
    // The offset in the plane is (3, 4), hence 5; counting the Z difference of 12 would give 13.
    const CadArc circle = circleThrough({3, 4, 2}, {6, 8, -10});
    expectPoint({circle.cx, circle.cy, circle.cz}, 3, 4, 2);
    EXPECT_DOUBLE_EQ(circle.radius, 5);
    EXPECT_EQ(circle.startAngle, 0);
    EXPECT_DOUBLE_EQ(circle.endAngle, 2 * kPi);
}

TEST(TangentLine, TheTangentNearestThePicksWins)
{
    const CadArc left({0, 0, 5}, 10, 0, 2 * kPi);
    // Only the upper half of this circle is drawn, yet tangent points on its lower half are
    // expected below: the spans do not limit the choice.
    const CadArc right({50, 0, 5}, 10, 0, kPi);
    const struct {
        Point3 pick1, pick2;
        double x1, y1, x2, y2;
    } cases[] = {
        {{0, 11, 0}, {50, 9, 0}, 0, 10, 50, 10},                            // outer, upper
        {{1, -10, 0}, {49, -12, 0}, 0, -10, 50, -10},                       // outer, lower
        {{4, 9, 0}, {46, -9, 0}, 4, std::sqrt(84.0), 46, -std::sqrt(84.0)}, // crossing
    };
    // For the crossing tangent, the radii add up to 20 over a centre distance of 50, so the cosine
    // is 0.4. That puts the first point at x = 4, y = sqrt(100 - 16), and the second at x = 50 - 4
    // with the opposite sign of y.
    for (const auto &c : cases) {
        std::optional<CadLine> line = tangentLine(left, c.pick1, right, c.pick2);
        ASSERT_TRUE(line);
        expectPoint({line->x1, line->y1, line->z1}, c.x1, c.y1);
        expectPoint({line->x2, line->y2, line->z2}, c.x2, c.y2);
    }
}

TEST(TangentLine, NoTangentForConcentricOrNestedCircles)
{
    const CadArc outer({0, 0, 0}, 20, 0, 2 * kPi);
    EXPECT_FALSE(tangentLine(outer, {0, 20, 0}, CadArc({0, 0, 0}, 10, 0, 2 * kPi), {0, 10, 0}));
    // The centres are 3 apart, less than the difference of the radii, 10, so one circle lies
    // wholly inside the other.
    EXPECT_FALSE(tangentLine(outer, {0, 20, 0}, CadArc({3, 0, 0}, 10, 0, 2 * kPi), {3, 10, 0}));
}

TEST(FilletLines, TheCornerOfTheAxesBecomesAQuarterArc)
{
    const CadLine xAxis({0, 0, 0}, {100, 0, 0});
    const CadLine yAxis({0, 0, 0}, {0, 100, 0});
    std::optional<LineFillet> fillet = filletLines(xAxis, yAxis, 5);
    ASSERT_TRUE(fillet);
    // End 1 is the start of each line, here the end that meets the other line at the corner.
    EXPECT_EQ(fillet->firstEnd, 1);
    EXPECT_EQ(fillet->secondEnd, 1);
    expectPoint(fillet->firstTangent, 5, 0);
    expectPoint(fillet->secondTangent, 0, 5);
    expectPoint({fillet->arc.cx, fillet->arc.cy, fillet->arc.cz}, 5, 5);
    EXPECT_EQ(fillet->arc.radius, 5);
    // The angles are not reduced to one turn: 3 pi points left to (0, 5) and 3.5 pi points down to
    // (5, 0). Code that compares fillet angles has to allow for the extra turn.
    EXPECT_NEAR(fillet->arc.startAngle, 3 * kPi, 1e-9);
    EXPECT_NEAR(fillet->arc.endAngle, 3.5 * kPi, 1e-9);
}

TEST(FilletLines, FacingEndsOfLinesThatDoNotMeet)
{
    // Two lines towards a corner at (10, 10): the far ends stay, the near ones move.
    const CadLine a({-50, 10, 0}, {0, 10, 0});
    const CadLine b({10, 60, 0}, {10, 20, 0});
    std::optional<LineFillet> fillet = filletLines(a, b, 4);
    ASSERT_TRUE(fillet);
    EXPECT_EQ(fillet->firstEnd, 2);
    EXPECT_EQ(fillet->secondEnd, 2);
    // The lines would meet at a right angle, so each tangent point is one radius, 4, away from the
    // corner at (10, 10).
    expectPoint(fillet->firstTangent, 6, 10);
    expectPoint(fillet->secondTangent, 10, 14);
    expectPoint({fillet->arc.cx, fillet->arc.cy, 0}, 6, 14);
    EXPECT_LE(fillet->arc.endAngle - fillet->arc.startAngle, kPi);
}

TEST(FilletLines, ParallelLinesSameLineOrTooLargeARadiusGiveNothing)
{
    const CadLine xAxis({0, 0, 0}, {100, 0, 0});
    EXPECT_FALSE(filletLines(xAxis, CadLine({0, 10, 0}, {100, 10, 0}), 5));
    EXPECT_FALSE(filletLines(xAxis, xAxis, 5));
    // The tangent points would lie beyond the lines' far ends.
    EXPECT_FALSE(filletLines(xAxis, CadLine({0, 0, 0}, {0, 30, 0}), 40));
    // The limit itself is refused too: with radius 10 the tangent points would fall on the far
    // ends and leave lines of no length.
    EXPECT_FALSE(filletLines(CadLine({0, 0, 0}, {10, 0, 0}), CadLine({0, 0, 0}, {0, 10, 0}), 10));
}

TEST(FilletLineArc, TouchesTheLineAndTheCircle)
{
    const CadLine line({-50, 0, 0}, {50, 0, 0});
    const CadArc circle({0, 12, 0}, 10, 0, 2 * kPi);
    for (bool lineFirst : {true, false}) {
        std::optional<CadArc> fillet =
            filletLineArc(line, {14, 0, 0}, circle, {9, 8, 0}, 5, lineFirst);
        ASSERT_TRUE(fillet);
        // The fillet's centre is 5 above the line and 10 + 5 from the circle's centre at (0, 12),
        // so x squared is 15 * 15 - 7 * 7 = 176.
        EXPECT_NEAR(fillet->cx, std::sqrt(176.0), 1e-9);
        EXPECT_NEAR(fillet->cy, 5, 1e-9);
        EXPECT_EQ(fillet->radius, 5);
        const Point3 a = arcPoint(*fillet, fillet->startAngle);
        const Point3 b = arcPoint(*fillet, fillet->endAngle);
        // Which end of the arc touches the line is left open here, so the end at y = 0 is looked
        // up.
        const Point3 &onLine = std::fabs(a.y) < 1e-6 ? a : b;
        const Point3 &onCircle = std::fabs(a.y) < 1e-6 ? b : a;
        expectPoint(onLine, std::sqrt(176.0), 0);
        EXPECT_NEAR(distance(onCircle, {0, 12, 0}), 10, 1e-9);
        EXPECT_LE(fillet->endAngle - fillet->startAngle, kPi + 1e-12);
    }
}

TEST(FilletLineArc, NoCandidateFarFromTheLineOrForADegenerateLine)
{
    const CadArc far({0, 100, 0}, 10, 0, 2 * kPi);
    // A centre that touches the line is at most 5 above it, at least 95 from the circle's centre,
    // where 15 would be needed.
    EXPECT_FALSE(
        filletLineArc(CadLine({-50, 0, 0}, {50, 0, 0}), {0, 0, 0}, far, {0, 90, 0}, 5, true));
    EXPECT_FALSE(filletLineArc(CadLine({1, 1, 0}, {1, 1, 0}), {1, 1, 0},
                               CadArc({0, 12, 0}, 10, 0, 2 * kPi), {0, 2, 0}, 5, true));
}

TEST(FilletArcs, OutsideFilletBetweenTwoCircles)
{
    const CadArc a({0, 0, 0}, 10, 0, 2 * kPi);
    const CadArc b({26, 0, 0}, 10, 0, 2 * kPi);
    std::optional<CadArc> fillet = filletArcs(a, {8, 6, 0}, b, {18, 6, 0}, 5);
    ASSERT_TRUE(fillet);
    // The fillet's centre is 15 from both centres, which are 26 apart: halfway is x = 13, and y is
    // sqrt(225 - 169). The picks above the axis select the positive root.
    EXPECT_NEAR(fillet->cx, 13, 1e-9);
    EXPECT_NEAR(fillet->cy, std::sqrt(56.0), 1e-9);
    for (double angle : {fillet->startAngle, fillet->endAngle}) {
        const Point3 t = arcPoint(*fillet, angle);
        EXPECT_NEAR(std::min(distance(t, {0, 0, 0}), distance(t, {26, 0, 0})), 10, 1e-9);
    }
    // Concentric circles and circles too far apart for the radius.
    EXPECT_FALSE(filletArcs(a, {10, 0, 0}, CadArc({0, 0, 0}, 20, 0, kPi), {20, 0, 0}, 5));
    // Each circle lets the fillet's centre lie at most 15 away, far too little for a gap of 200
    // between the centres.
    EXPECT_FALSE(filletArcs(a, {10, 0, 0}, CadArc({200, 0, 0}, 10, 0, kPi), {190, 0, 0}, 5));
}

TEST(Trim, LineEndsMoveToTheBoundaryOrTheFootOfTheTarget)
{
    const CadLine line({0, 0, 2}, {100, 0, 2});
    std::optional<CadLine> free = trimLine(line, 2, nullptr, {50, 7, 0});
    ASSERT_TRUE(free);
    expectPoint({free->x1, free->y1, free->z1}, 0, 0, 2);
    // Without a boundary the end goes to the foot of the perpendicular from the target. The moved
    // end gets Z 0, while the other end keeps its Z of 2.
    expectPoint({free->x2, free->y2, free->z2}, 50, 0, 0);

    const CadLine cross({60, -10, 0}, {60, 10, 0});
    std::optional<CadLine> toLine = trimLine(line, 1, &cross, {60, 3, 0});
    ASSERT_TRUE(toLine);
    expectPoint({toLine->x1, toLine->y1, toLine->z1}, 60, 0, 0);
    expectPoint({toLine->x2, toLine->y2, toLine->z2}, 100, 0, 2);

    // The crossing with a circle that is nearer the target.
    const CadArc circle({50, 0, 0}, 10, 0, kPi);
    // The circle cuts the line at x = 40 and x = 60; the target's x of 38 or 61 decides between
    // them.
    EXPECT_NEAR(trimLine(line, 2, &circle, {38, 1, 0})->x2, 40, 1e-9);
    EXPECT_NEAR(trimLine(line, 2, &circle, {61, 1, 0})->x2, 60, 1e-9);
}

TEST(Trim, NothingForParallelOrMissingCrossingsOrTheSameEntity)
{
    const CadLine line({0, 0, 0}, {100, 0, 0});
    const CadLine parallel({0, 5, 0}, {100, 5, 0});
    const CadArc away({50, 50, 0}, 10, 0, 2 * kPi);
    EXPECT_FALSE(trimLine(line, 2, &parallel, {0, 5, 0}));
    EXPECT_FALSE(trimLine(line, 2, &away, {50, 40, 0}));
    // An entity cannot serve as its own boundary, since it has no single crossing with itself.
    EXPECT_FALSE(trimLine(line, 2, &line, {50, 0, 0}));
    EXPECT_FALSE(trimLine(CadLine({1, 1, 0}, {1, 1, 0}), 2, nullptr, {5, 5, 0}));
    EXPECT_FALSE(trimArc(away, 2, &away, {50, 40, 0}));
    EXPECT_FALSE(trimArc(away, 2, &line, {50, 40, 0}));
    const CadArc inside({50, 50, 0}, 5, 0, kPi);
    // Concentric circles with radii 5 and 10 never cross.
    EXPECT_FALSE(trimArc(away, 1, &inside, {50, 50, 0}));
}

TEST(Trim, ArcEndGoesToTheCrossingNearerTheTarget)
{
    const CadArc circle({0, 0, 0}, 10, 0, 2 * kPi);
    const CadLine vertical({5, -20, 0}, {5, 20, 0});
    std::optional<CadArc> upper = trimArc(circle, 2, &vertical, {5, 9, 0});
    ASSERT_TRUE(upper);
    EXPECT_NEAR(upper->startAngle, 0, kEps);
    // At x = 5 on a circle of radius 10 the cosine is 0.5, which gives pi / 3 above the axis and 5
    // pi / 3 below it.
    EXPECT_NEAR(upper->endAngle, kPi / 3, 1e-9);
    std::optional<CadArc> lower = trimArc(circle, 2, &vertical, {5, -9, 0});
    ASSERT_TRUE(lower);
    EXPECT_NEAR(lower->endAngle, 5 * kPi / 3, 1e-9);

    // Moving the start past the end brings the start down by a turn.
    const CadArc quarter({0, 0, 0}, 10, 0, kPi / 2);
    std::optional<CadArc> start = trimArc(quarter, 1, nullptr, {-1, -1, 0});
    ASSERT_TRUE(start);
    // The target's direction, 5 pi / 4, is above the end at pi / 2, so the start becomes -3 pi /
    // 4. Its distance from the centre, about 1.4 against a radius of 10, does not matter.
    EXPECT_NEAR(start->startAngle, 5 * kPi / 4 - 2 * kPi, 1e-9);
    EXPECT_NEAR(start->endAngle, kPi / 2, kEps);

    // Two circles cut at (5, +-sqrt(75)).
    const CadArc other({10, 0, 0}, 10, 0, 2 * kPi);
    std::optional<CadArc> cut = trimArc(circle, 2, &other, {4, -8, 0});
    ASSERT_TRUE(cut);
    // The target below the axis selects the lower of the two crossings.
    EXPECT_NEAR(cut->endAngle, 5 * kPi / 3, 1e-9);
}

} // namespace
} // namespace ruvize
