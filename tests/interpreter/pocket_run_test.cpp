/*
 * Runs short programs with the pocket codes G54, G55 and G56 through CycleRun and checks the
 * closing message, the logged moves and the modal state left behind. The first test also fills a
 * Pocket by hand and gives it to cutPocket, so it checks that the block's words reach the right
 * fields. The last test adds StatusReadouts as a further sink to see which feeds reach a display.
 */
#include "interpreter/pocket_cycle.h"
#include "interpreter/run_displays.h"
#include "interpreter/status_readouts.h"
#include "tests/interpreter/cycle_run_fixture.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::CycleRun;
using testing::RecordingSink;

// The generator's straight moves in the run log's notation.
std::string straightMoves(const Pocket &pocket)
{
    RecordingSink sink;
    cutPocket(pocket, sink);
    std::string text;
    for (const testing::PathCall &call : sink.calls) {
        // The run log that this text is compared with lists tool changes and moves but no feeds.
        if (call.kind == testing::PathCall::Kind::SetFeed)
            continue;
        text += (text.empty() ? "" : " ") + testing::describe(call);
    }
    return text;
}

TEST(PocketRun, RectangleWordsReachTheCycle)
{
    CycleRun run;
    const RunOutcome outcome = run.run({"N5 T1 M06", "N10 G54 X20 Y10 Z-2 D1 K0 P50", "N20 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    // P50 is not set here because it is a plunge feed and feeds are left out of the compared text.
    Pocket expected;
    expected.code = 54;
    expected.start = {0, 0, 20};
    expected.x = 20;
    expected.y = 10;
    expected.depth = -2;
    expected.firstDepth = 0;
    expected.depthPerPass = 1;
    expected.toolDiameter = 4;
    EXPECT_EQ(run.moves(), "T1 R(0,0,20) " + straightMoves(expected));
    // Literal moves catch an error shared by the run and the generator: the line lies at Y 5, half
    // of Y10, and stays 6 from both X ends, at 6 and 20 - 6 = 14.
    EXPECT_NE(run.moves().find("F(6,5,-2) F(14,5,-2)"), std::string::npos);
    EXPECT_EQ(run.controller.modal().programmedPosition, (Point3{0, 0, 20}));
    // (The tool change block repeats the G00 of the set-up as a move of length zero.)
    // The cutting feed is in force again afterwards.
    EXPECT_DOUBLE_EQ(run.controller.modal().feed, 100);
}

TEST(PocketRun, PocketCodesAreNotModal)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N5 T1 M06", "N10 G54 X4 Y4 Z-1 D1 K0", "N20 M02"}).message,
              "M02 PROGRAM END");
    // D, K, P come in this order only.
    EXPECT_EQ(run.run({"N5 T1 M06", "N10 G54 X4 Y4 Z-1 K0 D1"}).message, "ERROR : Unknown G code");
    EXPECT_EQ(run.run({"N5 T1 M06", "N10 G54 X4 Y4 Z-1", "N20 X5"}).message,
              "ERROR : Unknown G code");
}

// From Z20, the incremental Z-22 ends at -2. In inches D0.05 is 1.27 mm, so Z-0.1 takes two
// levels, -1.27 and -2.54. The second run must start in absolute mode again: with G91 still in
// force its floor would be at 17.46.
TEST(PocketRun, IncrementalTargetAndInchWords)
{
    CycleRun run;
    run.run({"N5 T1 M06", "N10 G91 G54 X20 Y10 Z-22 D2 K0", "N20 M02"});
    EXPECT_NE(run.moves().find("F(20,0,-2)"), std::string::npos) << run.moves();
    run.run({"N5 T1 M06", "N6 G70", "N10 G54 X1 Y0.5 Z-0.1 D0.05 K0", "N20 M02"});
    EXPECT_NE(run.moves().find("F(25.4,0,-1.27)"), std::string::npos) << run.moves();
    EXPECT_NE(run.moves().find("F(25.4,0,-2.54)"), std::string::npos) << run.moves();
}

// The circle's centre is X5 Y0 and its radius the distance 5 from the start; further loops follow
// at 3 and 1, half the tool's diameter of 4 apart. For the triangle, rfind with position 0
// compares the beginning of the log only.
TEST(PocketRun, CircleIsCutInFullCirclesAndTriangleAlongItsSides)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N5 T1 M06", "N10 G55 X5 Y0 Z-1 K-1", "N20 M02"}).message,
              "M02 PROGRAM END");
    EXPECT_EQ(run.moves(), "T1 R(0,0,20) R(0,0,20) F(0,0,-1) A(5,0,-1|180>-180|5) F(2,0,-1) "
                           "A(5,0,-1|180>-180|3) F(4,0,-1) A(5,0,-1|180>-180|1) R(4,0,20) "
                           "R(0,0,20)");
    EXPECT_EQ(run.run({"N5 T1 M06", "N10 G56 X12 Y0 Z-1 I0 J9 K-1", "N20 M02"}).message,
              "M02 PROGRAM END");
    EXPECT_EQ(
        run.moves().rfind("T1 R(0,0,20) R(0,0,20) F(0,0,-1) F(0,9,-1) F(12,0,-1) F(0,0,-1) ", 0),
        0u)
        << run.moves();
}

TEST(PocketRun, NarrowTriangleUnderCompensationIsSkipped)
{
    CycleRun run;
    const RunOutcome outcome =
        run.run({"N5 T2 M06", "N6 G41", "N10 G56 X30 Y0 Z-2 I0 J8", "N20 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    // The pocket is left out without an error: the log has rapids but no cut.
    EXPECT_EQ(run.moves(), "T2 R(0,0,20) R(0,0,20)");
}

TEST(PocketRun, BoundsEndTheRunWithTheirMessages)
{
    CycleRun run;
    EXPECT_EQ(run.run({"N10 G55 X0 Y0 Z-2"}).message, pocketCentreMessage);
    EXPECT_EQ(run.run({"N5 T3 M06", "N10 G54 X20 Y10 Z-2"}).message, pocketToolMessage);
    EXPECT_EQ(run.run({"N5 T3 M06", "N10 G55 X20 Y10 Z-2"}).message, pocketToolMessage);
    EXPECT_EQ(run.run({"N5 T3 M06", "N10 G56 X20 Y10 Z-2 I0 J10"}).message, pocketToolMessage);
    EXPECT_EQ(run.run({"N5 T1 M06", "N10 G54 X20 Y10 Z-2 D0.0000001 K0"}).message,
              pocketLevelsMessage);
    // A refused pocket adds no move; the one rapid comes from the tool change block.
    EXPECT_EQ(run.moves(), "T1 R(0,0,20)");
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

class FeedDisplay final : public RunStatusDisplay {
public:
    void showX(double) override {}
    void showY(double) override {}
    void showZ(double) override {}
    void showSpindleSpeed(int) override {}
    void showDistanceMode(DistanceMode) override {}
    void showUnits(Units) override {}
    void showFeedMode(FeedMode) override {}
    void showFeed(double feed) override { feeds.push_back(feed); }
    std::vector<double> feeds;
};

TEST(PocketRun, PlungeAndCuttingFeedsAreShownAsWritten)
{
    testing::CycleRun run;
    FeedDisplay display;
    StatusReadouts readouts(display);
    run.executor.addSink(&readouts);
    run.run({"N4 G70", "N5 T1 M06", "N10 G54 X1 Y1 Z-0.1 K-0.1 P2 F4", "N20 M02"});
    // ASSERT rather than EXPECT, since the indexed reads below need four entries.
    ASSERT_GE(display.feeds.size(), 4u);
    // F100 of the set-up, F4 of the block, then plunge and cutting feed for each loop.
    EXPECT_DOUBLE_EQ(display.feeds[1], 4);
    EXPECT_NEAR(display.feeds[2], 2, 1e-12);
    EXPECT_NEAR(display.feeds[3], 4, 1e-12);
    // The modal feed stays in millimetres, 4 * 25.4 = 101.6, while the display gets the inch
    // value.
    EXPECT_NEAR(run.controller.modal().feed, 101.6, 1e-9);
}

} // namespace
} // namespace ruvize
