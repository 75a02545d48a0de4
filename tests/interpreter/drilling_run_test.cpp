/*
 * Runs whole drilling programs in simulation through the shared fixture and checks the logged
 * moves, the ending message or the programmed position. The tests cover what a run adds to a
 * single hole: repeating a cycle on blocks that give only new words, keeping words between
 * repeats, unit conversion and the checks on required words. A table pairs programs with their
 * messages, and a spindle component that counts its reversals is put into the machine for tapping.
 */
#include "machine/spindle_component.h"
#include "tests/interpreter/cycle_run_fixture.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::CycleRun;

// N20 has no G code and repeats the cycle. The tool is then at height 2, which becomes the initial
// level, so the traverse and the approach are the same rapid twice. G00 in N30 ends the repeating.
TEST(DrillingRun, G81FromAboveDrillsAndRepeatsAtTheNextPosition)
{
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N10 G81 X10 Y10 Z-5 R2", "N20 X20", "N30 G00 X0 Y0 Z20", "N40 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_EQ(run.moves(), "R(10,10,20) R(10,10,2) F(10,10,-5) R(10,10,2) "
                           "R(20,10,2) R(20,10,2) F(20,10,-5) R(20,10,2) R(0,0,20)");
}

TEST(DrillingRun, ProgrammedPositionAfterTheCycle)
{
    CycleRun run;
    run.run({"N10 G81 X10 Y10 Z-5 R2"});
    EXPECT_EQ(run.controller.modal().programmedPosition, (Point3{10, 10, 2}));
    run.run({"N10 G84 X10 Y10 Z-5 R2"});
    EXPECT_EQ(run.controller.modal().programmedPosition, (Point3{10, 10, 20}));
}

// N20 replaces Z and R but keeps Q5: from 1 the first peck reaches -4, the next starts at -2 and
// is cut to -6. N30 gives only Y and drills with the same values.
TEST(DrillingRun, RepeatTakesNewWordsAndKeepsThemForTheNextRepeat)
{
    CycleRun run;
    run.run({"N10 G83 X10 Y10 Z-4 R2 Q5", "N20 X20 Z-6 R1", "N30 Y20", "N40 M02"});
    EXPECT_EQ(run.moves(), "R(10,10,20) R(10,10,2) F(10,10,-3) F(10,10,2) R(10,10,-1) "
                           "F(10,10,-4) R(10,10,2) "
                           "R(20,10,2) R(20,10,1) F(20,10,-4) F(20,10,1) R(20,10,-2) "
                           "F(20,10,-6) R(20,10,1) "
                           "R(20,20,1) R(20,20,1) F(20,20,-4) F(20,20,1) R(20,20,-2) "
                           "F(20,20,-6) R(20,20,1)");
}

TEST(DrillingRun, DeepHolePecksAtMinusThreeSixNineThenTen)
{
    CycleRun run;
    run.run({"N10 G83 X0 Y0 Z-10 R2 Q5", "N20 M02"});
    std::vector<std::string> depths;
    // Feeds back up to the retract level are left out, which leaves the depth reached by each
    // peck.
    for (const std::string &e : run.log.events)
        if (e[0] == 'F' && e != "F(0,0,2)")
            depths.push_back(e);
    EXPECT_EQ(depths,
              (std::vector<std::string>{"F(0,0,-3)", "F(0,0,-6)", "F(0,0,-9)", "F(0,0,-10)"}));
}

TEST(DrillingRun, DwellIsInSecondsUnderInchesAndMillimetresAlike)
{
    for (const char *units : {"G70", "G71"}) {
        CycleRun run;
        run.run({std::string("N5 ") + units, "N10 G82 X0 Y0 Z-0.1 R0.1 P2", "N20 M02"});
        // The space after D2 rules out longer numbers such as D2.54 and requires a move after the
        // dwell.
        EXPECT_NE(run.moves().find("D2 "), std::string::npos) << units << ": " << run.moves();
    }
}

TEST(DrillingRun, InchProgramsScaleLengthsAndUseTheInchClearance)
{
    CycleRun run;
    // Q 0.1 inch = 2.54 mm is not above 1.1 x 2.54 mm.
    RunOutcome outcome = run.run({"N5 G70", "N10 G83 X0 Y0 Z-1 R0.1 Q0.1"});
    EXPECT_EQ(outcome.message, "ERROR : Q code word is too small");
    // The same object runs again after the error. G70 does not carry over: Z20 in the set-up is
    // still 20 mm, while X1 becomes 25.4.
    outcome = run.run({"N5 G70", "N10 G81 X1 Y0 Z-0.5 R0.1", "N20 M02"});
    EXPECT_EQ(run.moves(), "R(25.4,0,20) R(25.4,0,2.54) F(25.4,0,-12.7) R(25.4,0,2.54)");
}

struct MessageCase {
    std::vector<std::string> lines;
    std::string message;
};

class DrillingMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(DrillingMessage, EndsTheRunWithTheMessage)
{
    CycleRun run;
    const RunOutcome outcome = run.run(GetParam().lines);
    EXPECT_EQ(outcome.message, GetParam().message);
}

// Too few words give the general message; once an extra word makes up the number, the missing one
// is named. G81 without R shows both, first alone and then with F100.
INSTANTIATE_TEST_SUITE_P(
    Words, DrillingMessage,
    ::testing::Values(
        MessageCase{{"N10 G81 X10"}, "ERROR : Additional CODE WORD required"},
        MessageCase{{"N10 G81 X10 Y10 Z-5"}, "ERROR : Additional CODE WORD required"},
        MessageCase{{"N10 G81 X10 Y10 Z-5 F100"}, "ERROR : R CODE WORD required"},
        MessageCase{{"N10 G83 X10 Y10 Z-5 R2"}, "ERROR : Additional CODE WORD required"},
        MessageCase{{"N10 G73 X10 Y10 Z-5 R2 F100"}, "ERROR : Q CODE WORD required"},
        MessageCase{{"N10 G76 X10 Y10 Z-5 R2 P1"}, "ERROR : Q CODE WORD required"},
        MessageCase{{"N10 G82 X10 Y10 Z-5 R2 Q1"}, "ERROR : P CODE WORD required"},
        MessageCase{{"N10 G89 X10 Y10 Z-5 R2"}, "ERROR : Additional CODE WORD required"},
        MessageCase{{"N10 G91 G81 X10 Y10 Z-5 R2"},
                    "ERROR : Canned Cycles work only in ABSOLUTE mode"},
        MessageCase{{"N10 G81 X10 Y10 Z-5 R2", "N20 G91", "N30 X5"},
                    "ERROR : Canned Cycles work only in ABSOLUTE mode"},
        MessageCase{{"N10 G83 X10 Y10 Z-5 R2 Q1"}, "ERROR : Q code word is too small"},
        MessageCase{{"N10 G81 X10 Y10 Z-5 R2 Q1"}, "ERROR : Unknown G code"},
        MessageCase{{"N10 G81 X10 Y10 Z-5 R2", "N20 X20 M02"}, "M02 PROGRAM END"},
        MessageCase{{"N10 G81 X10 Y10 Z-5 R2 F100 M02"}, "M02 PROGRAM END"}));

TEST(DrillingRun, QTooSmallFailsAfterTheApproach)
{
    CycleRun run;
    run.run({"N10 G83 X10 Y10 Z-5 R2 Q1"});
    EXPECT_EQ(run.moves(), "R(10,10,20) R(10,10,2)");
}

// The log has no entry for a reversal, so this covers the moves and the ending; the reversals are
// counted further down.
TEST(DrillingRun, TappingReversesTheSpindleTwice)
{
    CycleRun run;
    const RunOutcome outcome = run.run({"N10 G84 X10 Y10 Z-5 R2", "N20 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_EQ(run.moves(), "R(10,10,20) R(10,10,2) F(10,10,-5) F(10,10,2) R(10,10,20)");
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// Counts the reversals the tapping cycle asks of the spindle.
class CountingSpindle final : public SpindleComponent {
public:
    using SpindleComponent::SpindleComponent;
    void Jog(double) override {}
    double MeasureSpeed(double) override { return 0.0; }
    int SetSpeed(double) override { return 0; }
    void Stop() override {}
    int Reverse() override
    {
        ++reversals;
        return 0;
    }
    void UpdateJog() override {}
    void AttachInterface(InterfaceComponent *) override {}
    // Static because the factory creates the component and the test holds no pointer to it. The
    // count lasts across runs, so it must be set to 0 before each one.
    static inline int reversals = 0;
};

TEST(DrillingRun, TappingReversesTheSpindleComponentEvenInSimulation)
{
    ComponentFactory factory;
    factory.spindles.add("Counting spindle", creatorOf<CountingSpindle, SpindleComponent>());
    testing::CycleRun run(factory);
    // The spindle name must match the one added to the factory above.
    run.machine.configure(
        {kNoComponent, kNoComponent, "Counting spindle", kNoComponent, kNoComponent, kNoComponent});
    CountingSpindle::reversals = 0;
    run.run({"N10 G84 X10 Y10 Z-5 R2", "N20 M02"});
    // One reversal comes at the bottom and one after the return to the initial level.
    EXPECT_EQ(CountingSpindle::reversals, 2);
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// G81 has no Z here, so the height at its start, -2, becomes the bottom. The first hole leaves the
// tool at 2, yet N20 still drills to -2, because the default is kept and not taken anew.
TEST(DrillingRun, BottomDefaultsToTheStartAndIsKeptForRepeats)
{
    testing::CycleRun run;
    run.run({"N5 G00 Z-2", "N10 G81 X10 Y0 R2", "N20 X20", "N30 M02"});
    EXPECT_EQ(run.moves(), "R(0,0,-2) R(10,0,-2) R(10,0,2) F(10,0,-2) R(10,0,2) R(20,0,2) "
                           "R(20,0,2) F(20,0,-2) R(20,0,2)");
}

} // namespace
} // namespace ruvize
