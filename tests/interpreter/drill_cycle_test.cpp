/*
 * Checks the moves that drillHole sends for one hole, by passing it a recording sink and comparing
 * the recorded calls, written as text, with the expected sequence. A table of codes shares one
 * test body and a standard hole, while the pecking codes get further tests for depth, peck size
 * and faults. An error comes back as a text pointer in the result, null on success.
 */
#include "interpreter/drill_cycle.h"
#include "tests/interpreter/recording_sink.h"

#include <gtest/gtest.h>

#include <string>

namespace ruvize {
namespace {

using testing::describe;
using testing::RecordingSink;

// The shift is the peck depth for codes 73 and 83 and the sideways move at the bottom for 76. The
// clearance keeps its default.
DrillHole hole(int code, double shift = 0.0, double dwell = 0.0)
{
    DrillHole h;
    h.code = code;
    h.x = 10;
    h.y = 10;
    h.bottom = -5;
    h.retract = 2;
    h.shift = shift;
    h.dwellSeconds = dwell;
    h.initialLevel = 20;
    return h;
}

struct DrillCase {
    DrillHole hole;
    std::string moves;
    PathPoint end;
};

class DrillSequence : public ::testing::TestWithParam<DrillCase> {};

TEST_P(DrillSequence, SendsTheMovesOfTheCode)
{
    RecordingSink sink;
    const CycleEnd end = drillHole(GetParam().hole, sink);
    EXPECT_EQ(end.error, nullptr);
    EXPECT_EQ(describe(sink.calls), GetParam().moves);
    EXPECT_DOUBLE_EQ(end.position.x, GetParam().end.x);
    EXPECT_DOUBLE_EQ(end.position.y, GetParam().end.y);
    EXPECT_DOUBLE_EQ(end.position.z, GetParam().end.z);
}

const std::string approach = "R(10,10,20) R(10,10,2) ";

// Codes 84 and 76 end at the initial level 20, the others here at the retract level 2. For 73 with
// a peck of 3, the tool feeds down 3 and back up 2, so the hole gains 1 per peck: -1, 1, -2, 0 and
// on to -5.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, DrillSequence,
    ::testing::Values(
        DrillCase{hole(81), approach + "F(10,10,-5) R(10,10,2)", {10, 10, 2}},
        DrillCase{hole(82, 0, 2), approach + "F(10,10,-5) D2 R(10,10,2)", {10, 10, 2}},
        DrillCase{hole(85), approach + "F(10,10,-5) F(10,10,2)", {10, 10, 2}},
        DrillCase{hole(89, 0, 1.5), approach + "F(10,10,-5) D1.5 F(10,10,2)", {10, 10, 2}},
        DrillCase{hole(86), approach + "F(10,10,-5) Off R(10,10,2)", {10, 10, 2}},
        DrillCase{hole(84), approach + "F(10,10,-5) Rev F(10,10,2) R(10,10,20) Rev", {10, 10, 20}},
        DrillCase{hole(76, 0.5),
                  approach + "F(10,10,-5) F(10.5,10,-5) R(10.5,10,2) R(10,10,20)",
                  {10, 10, 20}},
        DrillCase{hole(73, 3),
                  approach + "F(10,10,-1) F(10,10,1) F(10,10,-2) F(10,10,0) F(10,10,-3) "
                             "F(10,10,-1) F(10,10,-4) F(10,10,-2) F(10,10,-5) R(10,10,2)",
                  {10, 10, 2}}));

// The first peck goes from 2 to -3. The next starts 2 above that depth, so it reaches -3 + 2 - 5 =
// -6, then -9; the last would reach -12 and is cut to the bottom, -10.
TEST(PeckDrilling, DeepHoleFeedsToMinusThreeSixNineThenTheBottom)
{
    DrillHole h = hole(83, 5);
    h.bottom = -10;
    RecordingSink sink;
    const CycleEnd end = drillHole(h, sink);
    EXPECT_EQ(end.error, nullptr);
    EXPECT_EQ(describe(sink.calls),
              approach + "F(10,10,-3) F(10,10,2) R(10,10,-1) F(10,10,-6) F(10,10,2) "
                         "R(10,10,-4) F(10,10,-9) F(10,10,2) R(10,10,-7) F(10,10,-10) "
                         "R(10,10,2)");
}

TEST(PeckDrilling, PeckNotAboveElevenTenthsOfTheClearanceFailsAfterTheApproach)
{
    struct Case {
        double shift;
        double clearance;
        bool fails;
    };
    // The limit is 1.1 times the clearance, and a peck equal to it passes: 2.2 against 2.0. For
    // 2.54 the limit is 2.794, so 2.7 fails and 2.8 passes.
    for (const Case c : {Case{1.0, 2.0, true}, Case{2.2, 2.0, false}, Case{2.7, 2.54, true},
                         Case{2.8, 2.54, false}}) {
        for (int code : {73, 83}) {
            DrillHole h = hole(code, c.shift);
            h.clearance = c.clearance;
            RecordingSink sink;
            const CycleEnd end = drillHole(h, sink);
            if (c.fails) {
                ASSERT_NE(end.error, nullptr);
                EXPECT_EQ(std::string(end.error), "ERROR : Q code word is too small");
                EXPECT_EQ(describe(sink.calls), "R(10,10,20) R(10,10,2)");
            } else {
                EXPECT_EQ(end.error, nullptr) << c.shift;
            }
        }
    }
}

// A peck of 2.3 less the clearance of 2 gains 0.3, so this depth would take over three billion
// pecks; the refusal comes before even the approach.
TEST(PeckDrilling, AbsurdlyDeepHoleIsRefusedBeforeMoving)
{
    DrillHole h = hole(83, 2.3);
    h.bottom = -1e9;
    RecordingSink sink;
    const CycleEnd end = drillHole(h, sink);
    ASSERT_NE(end.error, nullptr);
    EXPECT_EQ(std::string(end.error), tooManyPecksMessage);
    EXPECT_TRUE(sink.calls.empty());
}

TEST(PeckDrilling, HoleStopsOnceAFaultIsPending)
{
    DrillHole h = hole(83, 2.3);
    h.bottom = -1000;
    RecordingSink sink;
    sink.faultAfter(10);
    drillHole(h, sink);
    // The bound lies a little above 10 to allow for moves already under way when the fault comes.
    EXPECT_LE(sink.calls.size(), 14u);
}

TEST(DrillingCycle, CodesAreTheNineCycles)
{
    for (int code : {73, 76, 81, 82, 83, 84, 85, 86, 89})
        EXPECT_TRUE(isDrillingCycle(code)) << code;
    for (int code : {0, 1, 54, 57, 59, 74, 80, 87, 88, 90})
        EXPECT_FALSE(isDrillingCycle(code)) << code;
}

} // namespace
} // namespace ruvize
