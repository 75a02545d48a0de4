/*
 * Pins down what points, lines and arcs promise to the code that saves, restores and picks them.
 * One group of tests compares the text record and the binary snapshot of an entity, the first
 * rounded to six decimals and the second exact. Another puts a pick position beside an entity with
 * known geometry and checks whether it hits, how far away it is and which end is nearer. The last
 * one fixes what the end numbers 1, 2 and 3 mean for each kind.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace ruvize {
namespace {

using testing::TempDir;

constexpr double kPi = std::numbers::pi;

std::string record(const CadEntity &entity)
{
    TempDir dir;
    std::string path = dir.file("e");
    // Binary mode keeps the line end a single character on every platform, as the expected records
    // have it.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    {
        // The inner scope destroys the sink before fclose, so it never outlives the stream it
        // writes to.
        FileSink out(file);
        EXPECT_TRUE(entity.write(out));
    }
    std::fclose(file);
    return TempDir::read(path);
}

TEST(CadEntity, KindsAndRecords)
{
    CadPoint point(1, -2, 0.5);
    CadLine line({0, 0, 0}, {1.5, 2, -3});
    CadArc arc({1, 2, 3}, 4, 0, 2 * kPi);
    EXPECT_EQ(point.kind(), 8);
    EXPECT_EQ(line.kind(), 1);
    EXPECT_EQ(arc.kind(), 2);
    EXPECT_EQ(record(point), "( P 1.000000 -2.000000 0.500000\n");
    EXPECT_EQ(record(line), "( L 0.000000 0.000000 0.000000 1.500000 2.000000 -3.000000\n");
    EXPECT_EQ(record(arc), "( A 1.000000 2.000000 3.000000 4.000000 0.000000 6.283185\n");
    EXPECT_EQ(point.marked, 0);
}

TEST(CadEntity, SnapshotsHaveTheirFixedSizesAndRestoreExactly)
{
    // The extreme magnitudes show that the state is not kept as six-decimal text, in which
    // -4.5e-300 would become zero.
    CadLine line({0.1, 0.2, 0.3}, {1e300, -4.5e-300, 7});
    line.marked = 3;
    std::string bytes = line.snapshot();
    EXPECT_EQ(bytes.size(), 54u);
    CadLine copy;
    ASSERT_TRUE(copy.restore(bytes));
    EXPECT_EQ(copy.x1, 0.1);
    EXPECT_EQ(copy.x2, 1e300);
    EXPECT_EQ(copy.y2, -4.5e-300);
    EXPECT_EQ(copy.marked, 3);

    CadPoint point(1, 2, 3);
    // The 24 bytes between 54 and 30 are the size of three doubles, the coordinates a line has
    // beyond those of a point.
    EXPECT_EQ(point.snapshot().size(), 30u);
    CadArc arc({1, 2, 3}, 4, 0.5, 1.5);
    EXPECT_EQ(arc.snapshot().size(), 54u);
    CadArc arcCopy;
    ASSERT_TRUE(arcCopy.restore(arc.snapshot()));
    EXPECT_EQ(arcCopy.endAngle, 1.5);

    // Both states are 54 bytes long, so their size cannot tell them apart; restore has to check
    // the kind as well.
    EXPECT_FALSE(arcCopy.restore(line.snapshot())) << "a line's state is no arc's";
    EXPECT_FALSE(point.restore(bytes));
    // An unknown kind gives size 0 and no entity instead of an error.
    EXPECT_EQ(snapshotSize(5), 0u);
    EXPECT_EQ(makeEntity(5), nullptr);
    EXPECT_EQ(makeEntity(kArcKind)->kind(), kArcKind);
}

struct PickCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *name;
    double px, py;
    bool hit;
    // The nearer end, 1 for the start and 2 for the end; it is not compared when the pick misses.
    int end;
};

class LinePickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(LinePickTest, PicksWithinFourMillimetresOfTheSegment)
{
    CadLine line({0, 0, 0}, {10, 0, 0});
    EntityPick pick = line.pickDistance(GetParam().px, GetParam().py, 0, 1.0);
    EXPECT_EQ(pick.hit(), GetParam().hit);
    if (GetParam().hit) {
        // The line lies on the X axis, so the distance is simply the size of py.
        EXPECT_NEAR(pick.distance, std::fabs(GetParam().py), 1e-12);
        EXPECT_EQ(pick.end, GetParam().end);
    }
}

// The reach of 4 mm counts only across the line: 0.5 mm past either end is already a miss. At the
// exact middle, x = 5 of 10, the tie goes to end 1.
INSTANTIATE_TEST_SUITE_P(Picks, LinePickTest,
                         ::testing::Values(PickCase{"Beside", 2, 3.9, true, 1},
                                           PickCase{"TooFar", 2, 4.1, false, 0},
                                           PickCase{"NearerTheEnd", 8, -1, true, 2},
                                           PickCase{"Middle", 5, 0, true, 1},
                                           PickCase{"BeyondTheEnd", 10.5, 0, false, 0},
                                           PickCase{"BeforeTheStart", -0.5, 0, false, 0}),
                         [](const auto &testInfo) { return testInfo.param.name; });

TEST(CadLine, SteepLineUsesYAlongTheSegment)
{
    CadLine line({0, 0, 0}, {1, 10, 0});
    EXPECT_TRUE(line.pickDistance(0.5, 5, 0, 1).hit());
    // This position is on the extended line, about 1 mm past its end, so only the check along the
    // segment can turn it down.
    EXPECT_FALSE(line.pickDistance(1.1, 11, 0, 1).hit());
}

TEST(CadLine, DegenerateLineIsPickedAtItsStart)
{
    // With a length of 0.001 the line has no usable direction and is measured like a point: 3 mm
    // from the start hits, 4.5 mm misses.
    CadLine line({3, 3, 0}, {3.001, 3, 0});
    EntityPick pick = line.pickDistance(3, 6, 0, 1);
    ASSERT_TRUE(pick.hit());
    EXPECT_DOUBLE_EQ(pick.distance, 3.0);
    EXPECT_FALSE(line.pickDistance(3, 7.5, 0, 1).hit());
}

TEST(CadPoint, PickedWithinFourTimesTheTolerance)
{
    CadPoint point(1, 1, 9);
    // The offset in the plane is (2.4, 1.8), which gives exactly 3 mm.
    EntityPick pick = point.pickDistance(3.4, 2.8, 50, 1);
    ASSERT_TRUE(pick.hit()) << "Z plays no part";
    EXPECT_DOUBLE_EQ(pick.distance, 3.0);
    EXPECT_EQ(pick.end, 0);
    EXPECT_FALSE(point.pickDistance(4, 5, 0, 1).hit()) << "5 mm away";
    EXPECT_TRUE(point.pickDistance(4, 5, 0, 2).hit()) << "within 4 x 2 mm";
}

TEST(CadArc, PickOutsideItsSpanMissesAndJustPastTheEndHits)
{
    CadArc arc({0, 0, 0}, 10, 0, kPi / 2); // first quadrant
    EXPECT_TRUE(arc.pickDistance(0, 10.5, 0, 1).hit());
    // The position is practically on the circle, at 225 degrees, so the miss comes from the span
    // alone.
    EXPECT_FALSE(arc.pickDistance(-7.07, -7.07, 0, 1).hit()) << "far side of the centre";
    // Both positions lie on the circle itself, so the angle alone decides; the slack past the end
    // is between 0.0009 and 0.0011 radians.
    double justPast = kPi / 2 + 0.0009;
    EXPECT_TRUE(arc.pickDistance(10 * std::cos(justPast), 10 * std::sin(justPast), 0, 1).hit());
    double tooFar = kPi / 2 + 0.0011;
    EXPECT_FALSE(arc.pickDistance(10 * std::cos(tooFar), 10 * std::sin(tooFar), 0, 1).hit());
    EXPECT_FALSE(arc.pickDistance(15, 0.5, 0, 1).hit()) << "5 mm off the circle";
    EntityPick nearStart = arc.pickDistance(9, 1, 0, 1);
    ASSERT_TRUE(nearStart.hit());
    EXPECT_EQ(nearStart.end, 1);
    EXPECT_EQ(arc.pickDistance(1, 9, 0, 1).end, 2);
}

TEST(CadArc, SpanAcrossZeroAndHugeAnglesFromAFile)
{
    // The span runs from 270 to 450 degrees, so direction 0 is inside it only once a full turn has
    // been added.
    CadArc arc({0, 0, 0}, 10, 1.5 * kPi, 2.5 * kPi); // through +X
    EXPECT_TRUE(arc.pickDistance(10, 0, 0, 1).hit());
    EXPECT_FALSE(arc.pickDistance(-10, 0, 0, 1).hit());
    // Stepping a huge start angle by whole turns would never end.
    CadArc huge({0, 0, 0}, 10, 1e300, 1e300);
    // Near 1e300 adding 2 pi leaves a double unchanged, so such a loop would make no progress.
    EXPECT_EQ(huge.pickDistance(10, 0, 0, 1).distance, 0.0); // returns at all
    // A start of 1000 pi is 500 whole turns, which leaves the first quadrant: (0, 10) is at its
    // end, (0, -10) far outside.
    CadArc farAway({0, 0, 0}, 10, 1000 * kPi, 1000.5 * kPi);
    EXPECT_TRUE(farAway.pickDistance(0, 10, 0, 1).hit());
    EXPECT_FALSE(farAway.pickDistance(0, -10, 0, 1).hit());
}

TEST(CadEntity, EndPoints)
{
    CadPoint point(1, 2, 3);
    for (int which = 1; which <= 3; ++which)
        EXPECT_EQ(point.endPoint(which), (Point3{1, 2, 3}));
    CadLine line({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(line.endPoint(1), (Point3{1, 2, 3}));
    EXPECT_EQ(line.endPoint(2), (Point3{4, 5, 6}));
    // End 3 of a line is the same as end 2, while for an arc it is the centre.
    EXPECT_EQ(line.endPoint(3), (Point3{4, 5, 6}));
    CadArc arc({1, 1, 2}, 2, 0, kPi / 2);
    EXPECT_NEAR(arc.endPoint(1).x, 3, 1e-12);
    EXPECT_NEAR(arc.endPoint(1).y, 1, 1e-12);
    EXPECT_NEAR(arc.endPoint(2).x, 1, 1e-12);
    EXPECT_NEAR(arc.endPoint(2).y, 3, 1e-12);
    EXPECT_EQ(arc.endPoint(2).z, 2);
    EXPECT_EQ(arc.endPoint(3), (Point3{1, 1, 2}));
}

} // namespace
} // namespace ruvize
