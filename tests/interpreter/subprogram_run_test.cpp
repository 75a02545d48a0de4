/*
 * Runs short programs with G57 definitions, G58 ends and G59 calls, and compares the ending
 * message and the recorded moves, which start from X0 Y0 Z20. The whole-run tests cover
 * repetition, nesting, errors that stop a call and the search for a definition. The table of word
 * errors needs only the message of each run. The ScanMarker tests call scanMarker directly on a
 * program of one line, where the nesting count belongs to the caller and carries over from scan to
 * scan.
 */
#include "interpreter/subprogram_scanner.h"
#include "tests/interpreter/cycle_run_fixture.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::CycleRun;

TEST(SubprogramRun, CallRunsTheDefinitionAsOftenAsCSays)
{
    CycleRun run;
    const RunOutcome outcome = run.run({"N10 G57 R5", "N11 G91 G01 X1", "", "(STEP)", "N12 G58",
                                        "N20 G59 R5 C3", "N30 G90 G01 Y7", "N40 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    // The definition itself is skipped in the normal flow.
    EXPECT_EQ(run.moves(), "F(1,0,20) F(2,0,20) F(3,0,20) F(3,7,20)");
}

TEST(SubprogramRun, DefaultIsOneRepetitionAndModalChangesRemain)
{
    CycleRun run;
    run.run({"N10 G57 R2", "N11 G91", "N12 G58", "N20 G59 R2", "N30 G01 X5", "N31 X5", "N40 M02"});
    // Without a C word the body runs once. Its G91 stays in force after the return, so the two X5
    // blocks add up to 5 and then 10.
    EXPECT_EQ(run.moves(), "F(5,0,20) F(10,0,20)");
}

TEST(SubprogramRun, NestedCallsAndNestedDefinitions)
{
    CycleRun run;
    run.run({"N10 G57 R1", "N11 G57 R2", "N12 G91 G01 Y1", "N13 G58", "N14 G91 G01 X1",
             "N15 G59 R2 C2", "N16 G58", "N20 G59 R1 C2", "N30 G59 R2", "N40 M02"});
    // Each pass of subprogram 1 steps X once and calls subprogram 2 twice: (1,0) (1,1) (1,2), then
    // (2,2) (2,3) (2,4). N30 calls the inner definition from outside for the last step, to Y 5.
    // The G58 in N13 closes only the inner definition; taking it for the end of subprogram 1 would
    // lose the X steps.
    EXPECT_EQ(run.moves(), "F(1,0,20) F(1,1,20) F(1,2,20) F(2,2,20) F(2,3,20) F(2,4,20) "
                           "F(2,5,20)");
}

TEST(SubprogramRun, MissingSubprogramOrEnd)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N10 G57 R5", "N11 G01 X1", "N12 G58", "N20 G59 R6"}).message,
              "G59 Subprogram could not be found");
    EXPECT_EQ(run.run({"N20 G59 R6", "N30 G57 R6", "N31 G01 X1"}).message,
              "G59 end of subprogram could not be found");
    // The end of the subprogram is looked for before its body runs, so N31 has made no move when
    // the message comes.
    EXPECT_EQ(run.moves(), "");
    EXPECT_EQ(run.run({"N10 G57 R5", "N11 G01 X1"}).message, "G57 not matched with closing G58");
}

TEST(SubprogramRun, ErrorInTheSecondRepetitionStopsTheCallAndTheRun)
{
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N10 G57 R5", "N11 G81 X10 Y10 Z-5 R2", "N12 G91", "N13 G58", "N20 G59 R5 C3",
                 "N30 G90 G00 X0 Y0", "N40 M02"});
    EXPECT_EQ(outcome.message, "ERROR : Canned Cycles work only in ABSOLUTE mode");
    // These four moves are the first pass, made in absolute mode. N12 then switches to G91, so the
    // cycle fails at the start of the second pass, before it moves. The third pass and N30 are not
    // run either.
    EXPECT_EQ(run.moves(), "R(10,10,20) R(10,10,2) F(10,10,-5) R(10,10,2)");
}

TEST(SubprogramRun, FaultInARepetitionStopsTheCall)
{
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N10 G57 R5", "N11 G91 G01 X300", "N13 G58", "N20 G59 R5 C3", "N40 M02"});
    EXPECT_EQ(outcome.message, "Maximum X soft limit (X+) reached");
    // C3 asks for three moves but one is recorded: the call gives up at the fault instead of going
    // through the repetitions left.
    EXPECT_EQ(run.moves(), "F(300,0,20)");
}

TEST(SubprogramRun, SubprogramCallingItselfStopsWithAMessage)
{
    // The first program calls itself directly, the second through a partner: 1 calls 2 and 2 calls
    // 1. The partner's step of 0.001 is so small that the nesting limit is met before the X soft
    // limit.
    for (const std::vector<std::string> &lines :
         {std::vector<std::string>{"N10 G57 R1", "N11 G59 R1 C2", "N12 G58", "N20 G59 R1"},
          std::vector<std::string>{"N10 G57 R1", "N11 G59 R2", "N12 G58", "N13 G57 R2",
                                   "N14 G91 G01 X0.001", "N15 G59 R1", "N16 G58", "N20 G59 R1"}}) {
        CycleRun run;
        const RunOutcome outcome = run.run(lines);
        EXPECT_EQ(outcome.message, "ERROR : Subprogram calls nested too deeply");
    }
}

TEST(SubprogramRun, TailOnlyBlockAfterACallOrDefinitionIsNoNewCall)
{
    CycleRun run;
    // The subprogram leaves the motion code at G59; the blocks after the call only switch.
    EXPECT_EQ(run.run({"N10 G57 R5", "N11 M03", "N12 G58", "N20 G59 R5 C2", "N30 S100", "N35 M05",
                       "N40 M02"})
                  .message,
              "M02 PROGRAM END");
    // The two Sp1 are the two repetitions of M03 and Sp0 is N35. Had N30 or N35 repeated the call,
    // more Sp1 would follow.
    EXPECT_EQ(run.moves(), "Sp1 Sp1 Sp0");
    EXPECT_EQ(run.run({"N10 G57 R5", "N12 G58", "N40 M02"}).message, "M02 PROGRAM END");
    // X5 is an axis word, not a mere switch, so after a definition it is refused for want of a G
    // code.
    EXPECT_EQ(run.run({"N10 G57 R5", "N12 G58", "N20 X5"}).message, "ERROR : Unknown G code");
}

struct MessageCase {
    std::vector<std::string> lines;
    std::string message;
};

class SubprogramMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SubprogramMessage, EndsTheRunWithTheMessage)
{
    CycleRun run;
    EXPECT_EQ(run.run(GetParam().lines).message, GetParam().message);
}

// An executed G58 with one extra word passes, but not with two. The last case meets the same G58
// X1 while the definition is being passed over, and there one word is already too many; its text
// lacks the "ERROR : " prefix, as scanMarker's messages do.
INSTANTIATE_TEST_SUITE_P(
    Words, SubprogramMessage,
    ::testing::Values(MessageCase{{"N10 G57 X1"}, "ERROR : R CODE WORD required"},
                      MessageCase{{"N10 G57 R1 C2"},
                                  "ERROR : Additional CODE WORDS after G57 not allowed"},
                      MessageCase{{"N10 G59 C2"}, "ERROR : R CODE WORD required"},
                      MessageCase{{"N10 G59 R1 X2"}, "ERROR : C CODE WORD required"},
                      MessageCase{{"N10 G59 R1 C2 X1"},
                                  "ERROR : Additional CODE WORDS after G59 are not allowed"},
                      MessageCase{{"N10 G58"}, "ERROR : CODE WORD required"},
                      MessageCase{{"N10 G58 X1", "N20 M02"}, "M02 PROGRAM END"},
                      MessageCase{{"N10 G58 X1 Y1"}, "ERROR : Additional CODE WORD required"},
                      // A malformed marker met while looking for the subprogram ends the run.
                      MessageCase{{"N10 G57 R1 X1", "N11 G58", "N20 G59 R1"},
                                  "ERROR : Additional CODE WORDS after G57 not allowed"},
                      MessageCase{{"N10 G57 R1", "N11 G58 X1", "N12 G58", "N20 G59 R1"},
                                  "Additional CODE WORDS after G58 not allowed"}));

class ScanMarker : public ::testing::Test {
protected:
    // Replaces the whole program by the one line and clears the last message, so message() tells
    // only of this scan. The nesting is the caller's and is not reset here.
    SubprogramMarker scan(const std::string &line, int &nesting)
    {
        run.program.lines = {line};
        run.controller.modal().errorMessage = nullptr;
        return scanMarker(run.controller, 0, nesting);
    }
    std::string message() const
    {
        const char *m = run.controller.errorMessage();
        // errorMessage() is null when there is no message, and a std::string must not be built
        // from a null pointer.
        return m ? m : "";
    }
    CycleRun run;
};

TEST_F(ScanMarker, FindsDefinitionsAndEndsAndCountsNesting)
{
    int nesting = 0;
    SubprogramMarker m = scan("N10 G57 R4.6", nesting);
    EXPECT_EQ(m.kind, 57);
    // The label is rounded to the nearest whole number, not cut off: 4.6 gives 5.
    EXPECT_EQ(m.label, 5);
    EXPECT_EQ(nesting, 1);
    m = scan("G57R2", nesting);
    EXPECT_EQ(m.kind, 57);
    EXPECT_EQ(m.label, 2);
    EXPECT_EQ(nesting, 2);
    m = scan("N30 G58", nesting);
    EXPECT_EQ(m.kind, 58);
    EXPECT_EQ(m.label, -1);
    EXPECT_EQ(nesting, 1);
    // A marker counts only as the first word after the optional block number. In a comment, or
    // behind another G code as in N50, it is passed over without a message and the nesting stays.
    for (const char *other : {"N40 G01 X5", "", "   ", "(G57 R1)", "N50 G90 G57 R1"}) {
        m = scan(other, nesting);
        EXPECT_EQ(m.kind, 0) << other;
        EXPECT_EQ(nesting, 1);
        EXPECT_EQ(message(), "") << other;
    }
    // The program has a single line, so index 7 lies past its end; the scan answers with kind 0.
    EXPECT_EQ(scanMarker(run.controller, 7, nesting).kind, 0);
}

TEST_F(ScanMarker, MessagesHaveNoErrorPrefixAndTheMarkerStillCounts)
{
    struct Case {
        const char *line;
        int kind;
        int nestingChange;
        const char *message;
    };
    // Once G57 or G58 is recognised the nesting changes even if the words after it are wrong. A
    // line that fails before that, such as one with a small n, counts as no marker.
    for (const Case &c :
         {Case{"N10", 0, 0, "CODE WORD required"}, Case{"n10 G57 R1", 0, 0, "CODE WORD required"},
          Case{"N10 G57", 57, 1, "Additional R CODE WORD required"},
          Case{"N10 G57 X1", 57, 1, "R CODE WORD required"},
          Case{"N10 G57 R1 X1", 57, 1, "Additional CODE WORDS after G57 not allowed"},
          Case{"N10 G58 X1", 58, -1, "Additional CODE WORDS after G58 not allowed"}}) {
        // Starting at 3 leaves room for a G58 to count down, to 2.
        int nesting = 3;
        const SubprogramMarker m = scan(c.line, nesting);
        EXPECT_EQ(m.kind, c.kind) << c.line;
        EXPECT_EQ(nesting, 3 + c.nestingChange) << c.line;
        EXPECT_EQ(message(), c.message) << c.line;
    }
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

TEST(SubprogramRun, FirstDefinitionOfALabelIsTheOneCalled)
{
    testing::CycleRun run;
    run.run({"N10 G59 R1", "N20 M02", "N30 G57 R1", "N31 G01 X1", "N32 G58", "N40 G57 R1",
             "N41 G01 X2", "N42 G58"});
    // Label 1 is defined twice, and X 1 rather than 2 shows that the first wins. Both definitions
    // stand after M02, which does not hide them from the call.
    EXPECT_EQ(run.moves(), "F(1,0,20)");
}

TEST(SubprogramRun, MalformedMarkerAfterTheDefinitionDoesNotStopTheCall)
{
    testing::CycleRun run;
    EXPECT_EQ(
        run.run({"N10 G59 R1", "N20 M02", "N30 G57 R1", "N31 G01 X1", "N32 G58", "N40 G57 R2 X1"})
            .message,
        "M02 PROGRAM END");
    // The search goes down from the top and stops at the end of the definition it wants. In the
    // first program the bad G57 in N40 lies beyond that and is not looked at; here the bad G58 in
    // N25 comes first and ends the run.
    EXPECT_EQ(
        run.run({"N10 G59 R1", "N20 M02", "N25 G58 X1", "N30 G57 R1", "N31 G01 X1", "N32 G58"})
            .message,
        "Additional CODE WORDS after G58 not allowed");
}

TEST(SubprogramRun, EachRunFindsTheDefinitionsOfTheProgramAsItIsNow)
{
    testing::CycleRun run;
    run.run({"N10 G59 R1", "N20 M02", "N30 G57 R1", "N31 G01 X1", "N32 G58"});
    EXPECT_EQ(run.moves(), "F(1,0,20)");
    // The same CycleRun is used again with only the body changed. A definition remembered from the
    // first run would move to X 1 again, and in the third program it would still find label 1.
    run.run({"N10 G59 R1", "N20 M02", "N30 G57 R1", "N31 G01 X7", "N32 G58"});
    EXPECT_EQ(run.moves(), "F(7,0,20)");
    EXPECT_EQ(run.run({"N10 G59 R1", "N20 M02", "N30 G57 R2", "N31 G01 X7", "N32 G58"}).message,
              "G59 Subprogram could not be found");
}

} // namespace
} // namespace ruvize
