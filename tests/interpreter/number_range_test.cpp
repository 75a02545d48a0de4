// Numbers no mill can reach: words beyond the range of a double, values that become infinite
// or NaN on the way, and radii so large that an arc is its chord.
#include "harness.h"
#include "interpreter/standard_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace ruvize::testing {
namespace {

struct RangeCase {
    const char *name;
    std::vector<std::string> lines;
    std::string moves;
};

void PrintTo(const RangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class OutOfRangeRuns : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OutOfRangeRuns, EndWithAMessageBeforeTheValueMoves)
{
    RunHarness harness;
    installStandardUnits(*harness.controller);
    EXPECT_EQ(harness.run(GetParam().lines), GetParam().moves);
}

const std::string kZero = "N1G50X0Y0Z0";
const std::string kSetZero = "setpos 0.0000 0.0000 0.0000\n";
const std::string kSetHigh = "setpos 0.0000 0.0000 100000000000000000.0000\n";

INSTANTIATE_TEST_SUITE_P(
    Numbers, OutOfRangeRuns,
    ::testing::Values(
        RangeCase{"InfiniteArcEnd",
                  {kZero, "N2G02X1e309Y0R1F100", "N3M02"},
                  kSetZero + "end 2 ERROR : Number out of range"},
        RangeCase{"InfiniteOrigin",
                  {"N1G50X1e309Y0Z0", "N2G00X1e309", "N3M02"},
                  "end 1 ERROR : Number out of range"},
        RangeCase{"InfiniteNegativeFeed",
                  {kZero, "N2G01X-1F-1e999", "N3M02"},
                  kSetZero + "end 2 ERROR : Number out of range"},
        RangeCase{"InfiniteLeadInUnderCompensation",
                  {kZero, "N2T1M06", "N3G42G01X1e309F100", "N4G01X-10", "N5M02"},
                  kSetZero + "tool 1\nend 3 ERROR : Number out of range"},
        RangeCase{"InfiniteAfterScalingToInches",
                  {kZero, "N2G70G00X-1e308", "N3M02"},
                  kSetZero + "end 2 Value out of range"},
        RangeCase{"InfiniteSubprogramLabel",
                  {kZero, "N2G59R1e999", "N3M02"},
                  kSetZero + "end 2 ERROR : Number out of range"},
        // Steps lost in the rounding of huge coordinates would never end the loop.
        RangeCase{"PocketLevelsAtHugeDepths",
                  {"N1G50X0Y0Z1e17", "N2G54X-20Y-10Z99999999999999984D1K1e17P100F100", "N3M02"},
                  kSetHigh + "end 2 ERROR : Cycle step too small for its coordinates"},
        RangeCase{"PecksAtHugeDepths",
                  {"N1G50X0Y0Z1e17", "N2G83X-5Y-5Z99999999999999984R1e17Q5F100", "N3M02"},
                  kSetHigh + "end 2 ERROR : Cycle step too small for its coordinates"},
        RangeCase{"TriangleLoopsAtHugeCoordinates",
                  {"N1G50X1e17Y0Z0", "N2G56X1e17Y-40Z-1I-30J0P100F100", "N3M02"},
                  "setpos 100000000000000000.0000 0.0000 0.0000\n"
                  "end 2 ERROR : Cycle step too small for its coordinates"},
        RangeCase{"SpindleSpeedBeyondItsField",
                  {kZero, "N2S32767.4M03", "N3S32767.5M03", "N4M02"},
                  kSetZero + "spindle 1 32767\nend 3 ERROR : Spindle speed out of range"},
        RangeCase{"SpindleSpeedFarBeyondItsField",
                  {kZero, "N2S1e300M03", "N3M02"},
                  kSetZero + "end 2 ERROR : Spindle speed out of range"},
        // A target that is finite but outside the travel meets the soft limits.
        RangeCase{"HugeButFiniteTarget",
                  {kZero, "N2G00X-1e300", "N3M02"},
                  kSetZero + "end 2 Minimum X soft limit (X-) reached"}));

// Repetition beyond the run's block budget is refused before it starts, where its size is
// known; the budget still ends whatever else would run on.
struct BudgetCase {
    const char *name;
    std::uint64_t budget;
    std::vector<std::string> lines;
    std::string moves;
};

void PrintTo(const BudgetCase &c, std::ostream *out)
{
    *out << c.name;
}

class BlockBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BlockBudget, RefusesRepetitionThatWouldExceedIt)
{
    RunHarness harness;
    installStandardUnits(*harness.controller);
    harness.controller->setBlockBudget(GetParam().budget);
    EXPECT_EQ(harness.run(GetParam().lines), GetParam().moves);
}

const std::string kTooMany = "ERROR : Run would execute too many blocks";
const std::vector<std::string> kThreeDeep = {"N4G57R1",  "N5G59R2C10000", "N6G58",
                                             "N7G57R2",  "N8G59R3C10000", "N9G58",
                                             "N10G57R3", "N11G01X-1F100", "N12G58"};

std::vector<std::string> withCalls(std::vector<std::string> head)
{
    head.insert(head.end(), kThreeDeep.begin(), kThreeDeep.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Repetition, BlockBudget,
    ::testing::Values(
        BudgetCase{"EmptyBodyRepeatedWithoutEnd",
                   Interpreter::kDefaultBlockBudget,
                   {kZero, "N2G59R1C2147483647", "N3M02", "N4G57R1", "N5G58"},
                   kSetZero + "end 2 " + kTooMany},
        BudgetCase{"ThreeNestedCallsOfTenThousand", Interpreter::kDefaultBlockBudget,
                   withCalls({kZero, "N2G59R1C10000", "N3M02"}), kSetZero + "end 2 " + kTooMany},
        // Ten times a body of one call of ten: 10 x (1 + 10) = 110 blocks, with G50, the
        // call and M02 113.
        BudgetCase{"NestedCallsWithinTheBudgetRun",
                   113,
                   {kZero, "N2G59R1C10", "N3M02", "N4G57R1", "N5G59R2C10", "N6G58", "N7G57R2",
                    "N8G01X-1F100", "N9G58"},
                   kSetZero +
                       [] {
                           std::string all;
                           for (int i = 0; i < 100; ++i)
                               all += "feed -1.0000 0.0000 0.0000 100.0000\n";
                           return all;
                       }() +
                       "end 3 M02 PROGRAM END"},
        BudgetCase{"NestedCallsJustBeyondTheBudget",
                   111,
                   {kZero, "N2G59R1C10", "N3M02", "N4G57R1", "N5G59R2C10", "N6G58", "N7G57R2",
                    "N8G01X-1F100", "N9G58"},
                   kSetZero + "end 2 " + kTooMany},
        // 9 loops of the rectangle at each of 5 levels.
        BudgetCase{"PocketPassesCount",
                   40,
                   {kZero, "N2G54X-40Y-40Z-4D1K0P100F100", "N3M02"},
                   kSetZero + "end 2 " + kTooMany},
        BudgetCase{"PlainBlocksEndAtTheBudget",
                   3,
                   {kZero, "N2G01X-1F100", "N3G01X-2", "N4G01X-3", "N5M02"},
                   kSetZero +
                       "feed -1.0000 0.0000 0.0000 100.0000\nfeed -2.0000 0.0000 0.0000 "
                       "100.0000\nend 4 " +
                       kTooMany}));

// Radius arcs flatter than a tenth of an encoder count go as their chord and end exactly at
// the programmed point, whatever the size of the radius; rounder ones stay arcs.
struct FlatArcCase {
    const char *plane;
    const char *target;
    double radius;
    const char *move; // the first word of the listed move
};

class FlatArcs : public ::testing::TestWithParam<FlatArcCase> {};

TEST_P(FlatArcs, EndAtTheProgrammedPoint)
{
    const FlatArcCase &c = GetParam();
    char arc[96];
    std::snprintf(arc, sizeof arc, "N3G02%sR%gF100", c.target, c.radius);
    RunHarness harness;
    const std::string moves = harness.run({kZero, std::string("N2") + c.plane, arc, "N4M02"});
    ASSERT_EQ(harness.message(), "M02 PROGRAM END") << moves;
    EXPECT_EQ(moves.substr(kSetZero.size(), std::string(c.move).size()), c.move) << moves;
    const Point3 reached = harness.executor->toolPosition();
    const Point3 wanted = c.plane[2] == '8' ? Point3{-9.0, 0.0, -10.0} : Point3{0.0, -9.0, -10.0};
    EXPECT_LT(std::hypot(reached.x - wanted.x, reached.y - wanted.y, reached.z - wanted.z), 0.01)
        << moves;
}

INSTANTIATE_TEST_SUITE_P(
    Radii, FlatArcs,
    ::testing::Values(FlatArcCase{"G18", "X-9Z-10", 1e3, "arcxz"},
                      FlatArcCase{"G18", "X-9Z-10", 1e5, "arcxz"},
                      FlatArcCase{"G18", "X-9Z-10", 1e13, "feed -9.0000 0.0000 -10.0000"},
                      FlatArcCase{"G18", "X-9Z-10", 1e17, "feed -9.0000 0.0000 -10.0000"},
                      FlatArcCase{"G18", "X-9Z-10", 1e300, "feed -9.0000 0.0000 -10.0000"},
                      FlatArcCase{"G19", "Y-9Z-10", 1e4, "arcyz"},
                      FlatArcCase{"G19", "Y-9Z-10", 1e17, "feed 0.0000 -9.0000 -10.0000"}));

TEST(FlatArcs, TheLongWayRoundAHugeRadiusMeetsTheSoftLimits)
{
    RunHarness harness;
    harness.run({kZero, "N2G18", "N3G02X-9Z-10R-1e17F100", "N4M02"});
    EXPECT_EQ(harness.message(), "Maximum X soft limit (X+) reached");
}

// In the XY plane an arc of less than 0.001 rad would be taken for a full circle; a radius arc
// says which side it takes, so it stays the short arc it is.
TEST(FlatArcs, AShortRadiusArcInTheXYPlaneIsNoFullCircle)
{
    RunHarness harness;
    const std::string moves = harness.run({kZero, "N2G17", "N3G02X-9Y-10R1e5F100", "N4M02"});
    ASSERT_EQ(harness.message(), "M02 PROGRAM END") << moves;
    EXPECT_EQ(moves.substr(kSetZero.size(), 4), "arc ") << moves;
    const Point3 reached = harness.executor->toolPosition();
    EXPECT_LT(std::hypot(reached.x + 9.0, reached.y + 10.0, reached.z), 0.01) << moves;
}

// An arc too short to test any point between its ends still has its end point tested.
TEST(FlatArcs, TheEndOfAVeryShortArcMeetsTheSoftLimits)
{
    RunHarness harness;
    harness.run({kZero, "N2G18", "N3G03X0.5Z-0.000000125I0K-1000000F100", "N4M02"});
    EXPECT_EQ(harness.message(), "Maximum X soft limit (X+) reached");
}

// Whatever computes a value, the executor refuses one that is not a finite number before it
// reaches a check or the machine, and keeps the tool where it was.
TEST(ExecutorEntry, RefusesNonFiniteValuesOfEveryOperation)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char *, std::function<void(MotionExecutor &)>>> calls = {
        {"rapidTo", [&](MotionExecutor &e) { e.rapidTo(-1.0, nan, -1.0); }},
        {"feedTo", [&](MotionExecutor &e) { e.feedTo(-inf, -1.0, -1.0, 100.0); }},
        {"feedTo at a feed", [&](MotionExecutor &e) { e.feedTo(-1.0, -1.0, -1.0, nan); }},
        {"rapidRelative", [&](MotionExecutor &e) { e.rapidRelative(-1.0, -1.0, nan); }},
        {"arcTo", [&](MotionExecutor &e) { e.arcTo(-5.0, -5.0, -1.0, 0.0, nan, 1.0, 100.0); }},
        {"arcByVectors",
         [&](MotionExecutor &e) {
             e.arcByVectors(2, -5.0, -5.0, -1.0, 1.0, 0.0, inf, 0.0, 100.0);
         }},
        {"setPosition", [&](MotionExecutor &e) { e.setPosition(nan, 0.0, 0.0); }},
        {"dwell", [&](MotionExecutor &e) { e.dwell(nan); }},
        {"acceptNumbers",
         [&](MotionExecutor &e) {
             EXPECT_FALSE(e.acceptNumbers({1.0, nan}));
         }},
        {"changeTool",
         [&](MotionExecutor &e) {
             e.changeTool({1, -inf, 0.0, 0});
         }},
    };
    for (const auto &[name, call] : calls) {
        RunHarness harness(true);
        harness.run({kZero, "N2G01X-2Y-2Z-2F100", "N3M05"});
        ASSERT_EQ(harness.message(), "M02 block missing.") << name;
        MotionExecutor &executor = *harness.executor;
        const Point3 before = executor.toolPosition();
        const int tool = executor.currentTool();
        executor.setMachineUse(MachineUse::Move);
        harness.log.calls.clear();
        call(executor);
        EXPECT_STREQ(executor.fault().text(), MotionExecutor::kValueOutOfRange) << name;
        EXPECT_EQ(executor.toolPosition(), before) << name;
        EXPECT_EQ(executor.g50Position(), (Point3{0.0, 0.0, 0.0})) << name;
        EXPECT_EQ(executor.currentTool(), tool) << name;
        EXPECT_TRUE(harness.log.calls.empty()) << name << ": " << harness.log.calls.front();
    }
}

// A feed rate that is not a number (a damaged rapid rate setting) fails the feed check.
TEST(ExecutorEntry, AFeedThatIsNotANumberIsTooSmall)
{
    RunHarness harness;
    harness.run({kZero, "N2G01X-2F100", "N3M05"});
    harness.machine->components().axes().rapidFeedRate = std::nan("");
    harness.executor->rapidTo(-3.0, 0.0, 0.0);
    EXPECT_STREQ(harness.executor->fault().text(), "Feed rate too small or not set");
}

// A streamed listing hands every line on as it is complete and keeps nothing.
TEST(MoveListingStream, WritesEachLineAtOnce)
{
    std::ostringstream out;
    MoveListing listing(&out);
    listing.positionSet({1.0, 2.0, 3.0});
    EXPECT_EQ(out.str(), "setpos 1.0000 2.0000 3.0000\n");
    listing.fedTo({-1.0, 0.0, 0.5}, 100.0);
    listing.toolChanged({3, -6.0, 0.0, 1});
    listing.coolantSwitched(true);
    EXPECT_EQ(out.str(), "setpos 1.0000 2.0000 3.0000\nfeed -1.0000 0.0000 0.5000 100.0000\n"
                         "tool 3\ncoolant 1\n");
    EXPECT_TRUE(listing.text().empty());
}

} // namespace
} // namespace ruvize::testing
