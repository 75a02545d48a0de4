#include "tests/interpreter/cycle_run_fixture.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::CycleRun;

TEST(CompensationRun, WithoutAToolChangeTheFirstCompensatedMoveFails)
{
    CycleRun run;
    const RunOutcome outcome = run.run({"N5 T2", "N6 G41", "N10 G01 X10 Y0", "N20 M02"});
    EXPECT_EQ(outcome.message, "ERROR : Not tool selected");
    EXPECT_EQ(run.moves(), "R(0,0,20)");
}

TEST(CompensationRun, OnlyInTheXyPlane)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N5 T2 M06", "N6 G18 G41", "N10 G01 X10 Y0", "N20 M02"}).message,
              "Cutter Compensation applies only in the XY plane");
    // The plane outlasts the run; put it back for the next one.
    EXPECT_EQ(run.run({"N5 G17 T2 M06", "N6 G41", "N10 G01 X10 Y0", "N20 M02"}).message,
              "M02 PROGRAM END");
}

TEST(CompensationRun, SquareCornersAtMiterPointsAndTheClosingCornerJoinsTheFirstSide)
{
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N5 T2 M06", "N6 G41", "N10 G01 X50 Y0", "N11 X50 Y50", "N12 X0 Y50", "N13 X0 Y0",
                 "", "(BACK TO THE FIRST SIDE)", "N14 X50 Y0", "N15 G40", "N20 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    // The tool change block repeats the set-up's G00 as a move of length zero. N10 is the
    // entry move: onto the corner where the closed square's last side meets its first (N11),
    // which is where N14 ends too, instead of square to its end inside the wall of N11.
    EXPECT_EQ(run.moves(), "T2 R(0,0,20) F(45,5,20) F(45,45,20) F(5,45,20) F(5,5,20) "
                           "F(45,5,20)");
    EXPECT_EQ(run.controller.modal().programmedPosition, (Point3{50, 0, 20}));
}

// A 50 mm square with a notch in its bottom side, 10 mm deep: the 10 mm tool on the inside
// cannot follow a notch narrower than itself, whose bottom's offset would run backwards and
// take the tool into both its walls.
TEST(CompensationRun, ANotchNarrowerThanTheToolIsRefusedBeforeTheToolEntersIt)
{
    const auto notched = [](const std::string &right) {
        return std::vector<std::string>{"N5 T2 M06",
                                        "N6 G41",
                                        "N7 G01 X20 Y0",
                                        "N8 X20 Y-10",
                                        "N9 X" + right + " Y-10",
                                        "N10 X" + right + " Y0",
                                        "N11 X50 Y0",
                                        "N12 X50 Y50",
                                        "N13 X0 Y50",
                                        "N14 X0 Y0",
                                        "N15 G40",
                                        "N20 M02"};
    };
    CycleRun run;
    const RunOutcome refused = run.run(notched("22"));
    EXPECT_EQ(refused.message, "ERROR : Tool diameter too large for this contour");
    // Refused at the move down into the notch (N8), before it is made: the entry move has
    // brought the tool square to its start.
    EXPECT_EQ(refused.line, 5u);
    EXPECT_EQ(run.moves(), "T2 R(0,0,20) F(25,0,20)");
    // As wide as the tool, it is cut.
    EXPECT_EQ(run.run(notched("30")).message, "M02 PROGRAM END");
}

TEST(CompensationRun, TheEntryMoveGoesStraightOntoTheOffsetPath)
{
    struct Case {
        std::vector<std::string> lines;
        std::string moves;
    };
    const Case cases[] = {
        // Square to the start of the next move, with no corner arc round the approach point
        // where the path turns back.
        {{"N5 T2 M06", "N6 G41", "N10 G01 X-10 Y0", "N11 X10 Y0", "N12 M05"},
         "T2 R(0,0,20) F(-10,5,20) F(10,5,20) Sp0 F(10,5,20)"},
        // A move in Z alone first leaves the entry to the next move.
        {{"N5 T2 M06", "N6 G41", "N10 G01 Z10", "N11 X10 Y0", "N12 X10 Y10", "N13 M05"},
         "T2 R(0,0,20) F(0,0,10) F(5,0,10) F(5,10,10) Sp0 F(5,10,10)"},
        // An arc first: straight onto the start of its offset circle, then the arc.
        {{"N5 T1 M06", "N6 G41", "N10 G03 X20 Y0 I10 J0", "N11 M05"},
         "T1 R(0,0,20) F(2,0,20) A(10,0,20|180>360|8) Sp0"},
        // G40 and G41 again: a new entry.
        {{"N5 T2 M06", "N6 G41", "N10 G01 X10 Y0", "N11 G40", "N12 G01 X20 Y0", "N13 G41",
          "N14 G01 X20 Y10", "N15 X30 Y10", "N16 M05"},
         "T2 R(0,0,20) F(10,5,20) F(20,0,20) F(20,15,20) F(30,15,20) Sp0 F(30,15,20)"},
    };
    for (const Case &c : cases) {
        CycleRun run;
        run.run(c.lines);
        EXPECT_EQ(run.moves(), c.moves) << c.lines[2];
    }
}

TEST(CompensationRun, ToolRightGoesRoundTheOutside)
{
    CycleRun run;
    run.run({"N5 T2 M06", "N6 G42", "N10 G01 X50 Y0", "N11 X50 Y50", "N12 M05"});
    // The entry move ends square to the start of the next move.
    EXPECT_EQ(run.moves(), "T2 R(0,0,20) F(55,0,20) F(55,50,20) Sp0 F(55,50,20)");
}

TEST(CompensationRun, ReversalGoesRoundTheTurningPointOnAHalfCircle)
{
    CycleRun run;
    run.run(
        {"N5 T2 M06", "N6 G41", "N7 G01 X-10 Y0", "N10 X10 Y0", "N11 X0 Y0", "N12 M05", "N20 M02"});
    // The arc follows the move that reaches its start.
    EXPECT_EQ(run.moves(), "T2 R(0,0,20) F(-10,5,20) F(10,5,20) A(10,0,20|90>-90|5) F(0,-5,20) "
                           "Sp0 F(0,-5,20)");
}

TEST(CompensationRun, LookAheadReadsTheNextBlockInItsOwnUnitsAndDistanceMode)
{
    CycleRun run;
    run.run({"N5 T2 M06", "N6 G41", "N10 G01 X50 Y0", "N11 G91 Y50", "N12 M05"});
    EXPECT_EQ(run.moves().substr(0, 26), "T2 R(0,0,20) F(45,0,20) F(");
    run.run({"N5 T2 M06", "N6 G41", "N10 G01 X50 Y0", "N11 G70 X1.9685 Y1.9685", "N12 M05"});
    EXPECT_EQ(run.moves().substr(0, 26), "T2 R(0,0,20) F(45,0,20) F(");
}

TEST(CompensationRun, ArcsAreOffsetAndJoined)
{
    // A slot: two straights joined by half circles, tool right (outside), diameter 4.
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N5 T1 M06", "N6 G42", "N10 G01 X20 Y0", "N11 G03 X20 Y20 I0 J10",
                 "N12 G01 X0 Y20", "N13 G03 X0 Y0 R10", "N14 G01 X20 Y0", "N15 M05"});
    EXPECT_EQ(outcome.message, "M02 block missing.");
    EXPECT_EQ(run.moves(), "T1 R(0,0,20) F(20,-2,20) A(20,10,20|270>450|12) F(0,22,20) "
                           "A(0,10,20|90>270|12) F(20,-2,20) Sp0 F(20,-2,20)");
}

TEST(CompensationRun, InsideArcSmallerThanTheToolFails)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N5 T2 M06", "N6 G41", "N10 G01 X10 Y0", "N11 G03 X10 Y8 R4"}).message,
              "ERROR : Tool diameter too large to offset this circle");
    EXPECT_EQ(run.moves(), "T2 R(0,0,20)");
    EXPECT_EQ(run.run({"N5 T2 M06", "N6 G41", "N10 G03 X8 Y0 I4 J0"}).message,
              "ERROR : Tool diameter too large to offset this circle");
}

TEST(CompensationRun, ArcFollowedByAMoveTooShortToHaveADirection)
{
    CycleRun run;
    EXPECT_EQ(
        run.run({"N5 T1 M06", "N6 G41", "N10 G03 X20 Y0 I10 J0", "N11 G01 X20.00001 Y0"}).message,
        "ERROR : Movement is too small to offset");
}

TEST(CompensationRun, ArcFollowedByARetractEndsAtItsOffsetEnd)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N5 T1 M06", "N6 G41", "N10 G01 X0 Y-10 Z-2", "N11 G03 X0 Y10 I0 J10",
                       "N12 G00 Z10", "N13 G00 X-20", "N14 G40", "N20 M02"})
                  .message,
              "M02 PROGRAM END");
    // Tool 1 is 4 mm across: the arc ends 2 mm inside its end (left of the way round), and the
    // retract goes straight up from there.
    EXPECT_NE(run.moves().find("R(0,8,10)"), std::string::npos) << run.moves();
}

struct LookAheadCase {
    std::string next;
    std::string message;
};

class LookAheadMessage : public ::testing::TestWithParam<LookAheadCase> {};

TEST_P(LookAheadMessage, FailsTheCompensatedMoveBeforeItMoves)
{
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N5 T2 M06", "N6 G41 G01 X10 Y0 Z20", "N7 X20 Y0", GetParam().next});
    EXPECT_EQ(outcome.message, GetParam().message);
    EXPECT_EQ(outcome.line, 4u) << "the block with the compensated move";
}

INSTANTIATE_TEST_SUITE_P(
    NextBlock, LookAheadMessage,
    ::testing::Values(
        LookAheadCase{"N20", "ERROR : Movement G CODE required"},
        LookAheadCase{"G01 X5", "ERROR : SEQUENCE NUMBER required"},
        LookAheadCase{"x", "ERROR : Empty line"},
        LookAheadCase{"N20 G00", "ERROR : CODE WORD required"},
        LookAheadCase{"N20 G01 X30 Y", "ERROR : Additional CODE WORD required"},
        LookAheadCase{"N20 G02 X30 Y0 R4", "ERROR :  ARC radius too small"},
        LookAheadCase{"N20 G02 X20 Y0 R4", "ERROR :  ARC start and end points too close"},
        LookAheadCase{"N20 G02 X30 Y0 I6 J0", "ERROR : START and END RADIUS does not match"}));

TEST(CompensationRun, NonMovesAheadEndTheMoveOffItsEnd)
{
    for (const char *next : {"N20 M05", "N20 G40", "N20 G04 X1", "N20 G81 X5 Y5 Z0 R1", ""}) {
        CycleRun run;
        run.run({"N5 T2 M06", "N6 G41", "N10 G01 X10 Y0", next});
        EXPECT_EQ(run.moves().rfind("T2 R(0,0,20) F(10,5,20)", 0), 0u)
            << next << ": " << run.moves();
    }
}

} // namespace
} // namespace ruvize
