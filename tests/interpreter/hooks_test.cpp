// The hook points for code units and compensation, and executor operations that only those
// units use.
#include "harness.h"

#include "interpreter/block_state.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ruvize::testing {
namespace {

// A unit for G81 and G55 that takes a P word and records the protocol.
class RecordingUnit final : public CodeUnit {
public:
    bool handles(int code) const override { return code == 81 || code == 55; }
    // Takes an optional X, then a required P, and leaves the block on the word after them for the
    // tail to read. A false return goes with a failed read or a message already given to fail().
    bool readWords(Interpreter &interpreter, BlockState &block) override
    {
        // The entry shows how the block got here: N20X80P1 has no G word and comes as "repeated",
        // while N30M02 comes without that mark.
        calls.push_back(std::string("read ") + block.word.letter +
                        (block.repeated ? " repeated" : ""));
        if (block.word.letter == 'X') {
            // Only X is replaced; Y and Z of the target keep the values they came with, which is
            // why the rapids in the listings stay at 100 in both.
            block.target.x = interpreter.length(block.word.value);
            if (!interpreter.nextWord(block, Interpreter::kAdditionalCodeWord))
                return false;
        }
        if (!block.repeated && block.word.letter == 'M')
            return true; // nothing of its own: the tail reads the M word
        // The block may stop right after X, so its end is tested as well as the letter.
        if (block.ended || block.word.letter != 'P') {
            interpreter.fail("P missing");
            return false;
        }
        // Steps past P, whose value is not used. In N10G81X90P1F200 the tail then starts at F200.
        if (!interpreter.nextWord(block, Interpreter::kAdditionalCodeWord))
            return false;
        return true;
    }
    void execute(Interpreter &interpreter, BlockState &block) override
    {
        // Logging the feed shows the order: 200 can appear for N10 only if the tail's F word was
        // read before this call.
        calls.push_back("execute feed " +
                        std::to_string(static_cast<int>(interpreter.modal().feed)));
        interpreter.executor().rapidTo(block.target.x, block.target.y, block.target.z);
    }
    std::vector<std::string> calls;
};

// Follows the whole protocol over three blocks: one that names the cycle, one that repeats it with
// new words, and one that ends the program while the cycle is still modal.
TEST(CodeUnits, ReadTheirWordsThenTheTailThenExecute)
{
    RunHarness h;
    auto unit = std::make_unique<RecordingUnit>();
    // The reference is taken before the move. Only ownership passes to the controller, so it still
    // reaches the same unit after the run.
    RecordingUnit &recorder = *unit;
    h.controller->addCodeUnit(std::move(unit));
    EXPECT_EQ(h.run({kOrigin, "N10G81X90P1F200", "N20X80P1", "N30M02"}),
              "setpos 100.0000 100.0000 100.0000\nrapid 90.0000 100.0000 100.0000\n"
              "rapid 80.0000 100.0000 100.0000\nend 4 M02 PROGRAM END");
    // The M02 block still has the cycle as its modal code; M02 ends it before execution.
    const std::vector<std::string> expected = {"read X", "execute feed 200", "read X repeated",
                                               "execute feed 200", "read M"};
    EXPECT_EQ(recorder.calls, expected);
}

TEST(CodeUnits, PocketCodesAreNotModal)
{
    RunHarness h;
    h.controller->addCodeUnit(std::make_unique<RecordingUnit>());
    EXPECT_EQ(h.run({kOrigin, "N10G55X90P1", "N20X80P1"}),
              "setpos 100.0000 100.0000 100.0000\nrapid 90.0000 100.0000 100.0000\n"
              "end 3 ERROR : Unknown G code");
}

// F stands where P is expected. The listing has no rapid, since execute() is not reached once
// readWords() returns false.
TEST(CodeUnits, AUnitFailureEndsTheRunWithItsMessage)
{
    RunHarness h;
    h.controller->addCodeUnit(std::make_unique<RecordingUnit>());
    EXPECT_EQ(h.run({kOrigin, "N10G81X90F200"}),
              "setpos 100.0000 100.0000 100.0000\nend 2 P missing");
}

TEST(CodeUnits, WithoutAUnitTheCodeIsUnknown)
{
    RunHarness h;
    EXPECT_EQ(h.run({kOrigin, "N10G81X90Y90Z-5R2"}),
              "setpos 100.0000 100.0000 100.0000\nend 2 ERROR : Unknown G code");
}

// The refusal comes before anything moves, so only the setpos is listed. The second run uses the
// same harness and must not be held back by the first one's failure.
TEST(Compensation, WithoutTheUnitACompensatedMoveIsRefused)
{
    RunHarness h;
    EXPECT_EQ(h.run({kOrigin, "N10G41G01X90F100"}),
              "setpos 100.0000 100.0000 100.0000\nend 2 ERROR : Cutter compensation is not "
              "available");
    // G40 alone is a settings code and moves nothing.
    EXPECT_EQ(h.run({kOrigin, "N10G40", "N20G01X90F100", "N30M02"}),
              "setpos 100.0000 100.0000 100.0000\nfeed 90.0000 100.0000 100.0000 100.0000\n"
              "end 4 M02 PROGRAM END");
}

// Moves each straight end down by 1 in Y, so the compensated end can be told from the programmed
// one, and refuses arcs.
class ShiftingCompensation final : public CompensationUnit {
public:
    bool compensateLine(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                        bool rapid) override
    {
        // The line is an index from 0: N10, the second line of the program, passes 2.
        lines.push_back(nextLine);
        rapids.push_back(rapid);
        interpreter.executor().feedTo(end.x, end.y - 1.0, end.z, interpreter.modal().feed);
        return true;
    }
    bool compensateArc(Interpreter &interpreter, std::size_t, const Point3 &, const Point3 &,
                       double, double, int code) override
    {
        arcCodes.push_back(code);
        // The message given here becomes the end of the run, as in "end 4 arc".
        interpreter.fail("arc");
        return false;
    }
    std::vector<bool> rapids;
    std::vector<std::size_t> lines;
    std::vector<int> arcCodes;
};

TEST(Compensation, StraightMovesGoToTheCompensatedEndAndKeepTheProgrammedOne)
{
    RunHarness h;
    auto unit = std::make_unique<ShiftingCompensation>();
    ShiftingCompensation &shifting = *unit;
    h.controller->setCompensationUnit(std::move(unit));
    // N20 goes X-5 from the programmed point (90, 100) to (85, 100), which the unit shifts to Y99.
    // Had the step started from the shifted point, Y would have come out as 98.
    EXPECT_EQ(h.run({kOrigin, "N10G42G01X90F100", "N20G91X-5", "N30G03X-10Y0I-5"}),
              "setpos 100.0000 100.0000 100.0000\nfeed 90.0000 99.0000 100.0000 100.0000\n"
              "feed 85.0000 99.0000 100.0000 100.0000\nend 4 arc");
    // The look-ahead starts at the line after the block.
    EXPECT_EQ(shifting.lines, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(shifting.rapids, (std::vector<bool>{false, false}));
    EXPECT_EQ(shifting.arcCodes, std::vector<int>{3});
    // Y is still 100 although the tool was sent to 99, and the refused arc has not moved the
    // point.
    EXPECT_EQ(h.controller->modal().programmedPosition, (Point3{85.0, 100.0, 100.0}));
}

// The arguments are the code, the centre, the vectors from the centre to the start and to the end,
// and the feed. Vector (10, 0) is angle 0 and (0, 10) is 1.570796; equal vectors give a whole turn
// of 6.283185, negative for code 2. Lengths 11 and 9 give radius 10.
TEST(ArcByVectors, AnglesFollowTheDirection)
{
    RunHarness h;
    h.executor->begin(RunPlan{});
    h.executor->setPosition(100, 100, 100);
    // Puts the tool at (100, 90), where the first arc starts: centre 90 plus the vector (10, 0).
    h.executor->feedTo(100, 90, 90, 100);
    // Counter-clockwise from +X to +Y: a quarter.
    h.executor->arcByVectors(3, 90, 90, 90, 10, 0, 0, 10, 100);
    // Clockwise from +Y to +X: a quarter downwards.
    h.executor->arcByVectors(2, 90, 90, 90, 0, 10, 10, 0, 100);
    // Equal vectors: a full circle either way; the radius is the mean of the two lengths.
    h.executor->arcByVectors(3, 90, 90, 90, 11, 0, 9, 0, 100);
    h.executor->arcByVectors(2, 90, 90, 90, 10, 0, 10, 0, 100);
    EXPECT_EQ(h.moves.text(), "setpos 100.0000 100.0000 100.0000\n"
                              "feed 100.0000 90.0000 90.0000 100.0000\n"
                              "arc 90.0000 90.0000 90.0000 0.000000 1.570796 10.0000 100.0000\n"
                              "arc 90.0000 90.0000 90.0000 1.570796 0.000000 10.0000 100.0000\n"
                              "arc 90.0000 90.0000 90.0000 0.000000 6.283185 10.0000 100.0000\n"
                              "arc 90.0000 90.0000 90.0000 0.000000 -6.283185 10.0000 100.0000\n");
    // With a fault pending, operations would be dropped, so this confirms that none arose along
    // the way.
    EXPECT_FALSE(h.machine->fault().pending());
}

TEST(Dwell, WaitsTheSecondsOnTheClock)
{
    RunHarness h;
    const std::int64_t before = h.clock.now();
    h.run({kOrigin, "N10G04X2.5", "N20M02"});
    // The clock counts microseconds: 2.5 seconds are 2,500,000, and the upper bound leaves 100,000
    // for whatever else the run spends.
    EXPECT_GE(h.clock.now() - before, 2500 * 1000);
    EXPECT_LT(h.clock.now() - before, 2600 * 1000);
}

TEST(Executor, OperationsDoNothingWhileAFaultIsPending)
{
    RunHarness h;
    // These tests call the executor without a controller run, so they begin the plan themselves.
    h.executor->begin(RunPlan{});
    h.executor->setPosition(100, 100, 100);
    // Set after the position, so the listing holds exactly one entry and any later one would show
    // up.
    h.machine->fault().set("pending");
    h.executor->feedTo(90, 90, 90, 100);
    h.executor->arcTo(90, 90, 90, 0, 1, 5, 100);
    h.executor->dwell(1);
    h.executor->changeTool({1, -6, 0, 0});
    EXPECT_FALSE(h.executor->showSpindleSpeed(500));
    EXPECT_EQ(h.moves.text(), "setpos 100.0000 100.0000 100.0000\n");
    EXPECT_EQ(h.executor->currentTool(), 0);
    // The first fault keeps its text; none of the dropped operations replaced it.
    EXPECT_STREQ(h.machine->fault().text(), "pending");
}

TEST(Executor, EveryRunStartsAfreshButKeepsThePlane)
{
    RunHarness h;
    // Moves the plane, compensation side, feed mode, feed and next tool away from their starting
    // values, so that a value left over from this run would be noticed.
    h.run({kOrigin, "N2G18G41G95", "N3F5T3", "N4M02"});
    EXPECT_EQ(h.controller->modal().compensation, CompensationSide::Left);
    h.machine->fault().set("old");
    // An empty program has no block that could change the state, so what is read below is what a
    // run starts with, even with an old fault set before it.
    h.run({});
    const ModalState &modal = h.controller->modal();
    // XZ comes from the G18 of the first run, the one setting that is carried over.
    EXPECT_EQ(modal.plane, Plane::XZ);
    EXPECT_EQ(modal.compensation, CompensationSide::None);
    EXPECT_EQ(modal.feedMode, FeedMode::PerMinute);
    EXPECT_EQ(modal.feed, 0.0);
    EXPECT_EQ(modal.nextTool.tool, 0);
    EXPECT_FALSE(h.executor->positionSet());
    EXPECT_EQ(h.executor->toolPosition(), (Point3{0, 0, 0}));
    EXPECT_EQ(h.executor->g50Position(), (Point3{0, 0, 0}));
    EXPECT_EQ(h.executor->softLimitMinimum(), (Point3{-1000, -1000, -1000}));
    EXPECT_EQ(h.executor->softLimitMaximum(), (Point3{0, 0, 0}));
    EXPECT_TRUE(h.executor->draw());
    EXPECT_EQ(h.executor->machineUse(), MachineUse::Simulation);
}

} // namespace
} // namespace ruvize::testing
