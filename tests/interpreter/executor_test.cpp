// The motion executor's drawing, animation, stop check, read-outs and machine commands.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace ruvize::testing {
namespace {

bool isRed(PathColour c)
{
    return c.red == 255 && c.green == 0 && c.blue == 0;
}
bool isGreen(PathColour c)
{
    return c.red == 0 && c.green == 255 && c.blue == 0;
}

TEST(ExecutorDrawing, RapidIsRedFeedAndArcAreGreen)
{
    RunHarness h;
    RecordingView view;
    h.show(&view);
    h.run({kOrigin, "N10G00X90", "N20G01X80F100", "N30G02X60Y100R10", "N40M02"});
    ASSERT_EQ(h.message(), "M02 PROGRAM END");
    ASSERT_GE(view.paths.size(), 3u);
    EXPECT_TRUE(isRed(view.paths[0].colour));
    EXPECT_EQ(view.paths[0].from, (ViewPixel{100, -100, -100}));
    EXPECT_EQ(view.paths[0].to, (ViewPixel{90, -100, -100}));
    EXPECT_TRUE(isGreen(view.paths[1].colour));
    // A half circle is 25 segments, each drawn green.
    ASSERT_EQ(view.paths.size(), 2u + 25u);
    EXPECT_TRUE(std::all_of(view.paths.begin() + 2, view.paths.end(),
                            [](const RecordingView::Path &p) { return isGreen(p.colour); }));
    EXPECT_EQ(view.paths.back().to, (ViewPixel{60, -100, -100}));
    EXPECT_EQ(view.refreshes, 1);
}

TEST(ExecutorDrawing, AMoveWithinOnePixelDrawsNothingButMoves)
{
    RunHarness h;
    RecordingView view(0.01);
    h.show(&view);
    EXPECT_EQ(h.run({kOrigin, "N10G00X99.6", "N20M02"}),
              "setpos 100.0000 100.0000 100.0000\nrapid 99.6000 100.0000 100.0000\nend 3 "
              "M02 PROGRAM END");
    EXPECT_TRUE(view.paths.empty());
    EXPECT_TRUE(view.marks.empty());
    EXPECT_EQ(h.executor->toolPosition(), (Point3{99.6, 100.0, 100.0}));
}

TEST(ExecutorDrawing, FullSpeedMovesTheOutlineFromEndToEndOfEachMove)
{
    RunHarness h;
    h.simulationSpeed = 1.0;
    RecordingView view;
    h.show(&view);
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30M02"});
    // No step in between: nothing paces the tool, and no screen could show one.
    EXPECT_EQ(view.marks,
              (std::vector<ViewPixel>{{90, -100, -100}, {90, -100, -100}, {80, -100, -100}}));
    EXPECT_EQ(view.paths.size(), 2u);
    EXPECT_TRUE(h.animator().outlineShown());
}

TEST(ExecutorDrawing, BelowFullSpeedEachPixelIsOneStep)
{
    RunHarness h;
    h.simulationSpeed = 0.999;
    RecordingView view;
    h.show(&view);
    h.run({kOrigin, "N10G00X90", "N20M02"});
    // Drawn at the start, then erased and drawn again on each of the ten pixels.
    ASSERT_EQ(view.marks.size(), 21u);
    EXPECT_EQ(view.marks.front(), (ViewPixel{100, -100, -100}));
    EXPECT_EQ(view.marks.back(), (ViewPixel{90, -100, -100}));
    EXPECT_TRUE(h.animator().outlineShown());
}

TEST(ExecutorDrawing, FullSpeedNeverWaitsNotEvenWhereAMoveStarts)
{
    RunHarness h;
    h.simulationSpeed = 1.0;
    RecordingView view;
    h.show(&view);
    const std::int64_t before = h.clock.now();
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30G00X70", "N40M02"});
    // Waiting is the only reason the animation reads the clock.
    EXPECT_EQ(h.clock.now() - before, 0);
}

TEST(ExecutorDrawing, SlowerSpeedsWaitOnTheSamePixel)
{
    RunHarness h;
    h.simulationSpeed = 0.25;
    RecordingView view;
    h.show(&view);
    const std::int64_t before = h.clock.now();
    h.run({kOrigin, "N10G00X90", "N20M02"});
    // 40 steps over 10 pixels: the outline moves 10 times, 30 steps wait a millisecond each.
    EXPECT_EQ(view.marks.size(), 21u);
    EXPECT_GE(h.clock.now() - before, 30 * 1000);
}

TEST(ExecutorDrawing, NothingIsDrawnWithoutDraw)
{
    RunHarness h;
    RecordingView view;
    h.show(&view);
    h.controller->setEditor(nullptr);
    h.run({kOrigin, "N10G00X90", "N20M02"}, RunMode::MachineOnly);
    EXPECT_TRUE(view.paths.empty());
    EXPECT_TRUE(view.marks.empty());
    EXPECT_EQ(h.message(), "M02 PROGRAM END");
}

TEST(ExecutorDrawing, ToolChangeErasesTheOutlineAndBuildsTheNewOne)
{
    RunHarness h;
    RecordingView view;
    h.show(&view);
    h.run({kOrigin, "N10G00X95", "N20T2M06", "N30M02"});
    ASSERT_EQ(view.outlines.size(), 1u);
    EXPECT_EQ(view.outlines[0], (std::pair<int, double>{2, 10.0}));
    // The last mark erased the outline at the end of the move (the repeated G00 of the
    // change block has length 0 and draws nothing).
    EXPECT_EQ(view.marks.back(), (ViewPixel{95, -100, -100}));
    EXPECT_EQ(view.marks.size() % 2, 0u);
    EXPECT_FALSE(h.animator().outlineShown());
}

TEST(ExecutorStop, EscapeDuringAMoveStopsAtItsStart)
{
    RunHarness h;
    RecordingView view;
    view.stopAtCheck = 3;
    h.show(&view);
    EXPECT_EQ(h.run({kOrigin, "N10G01X90F100", "N20M02"}),
              "setpos 100.0000 100.0000 100.0000\nend 2 Program stopped by user");
    EXPECT_EQ(h.executor->toolPosition(), (Point3{100.0, 100.0, 100.0}));
    EXPECT_TRUE(view.paths.empty());
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown()[0].caption, "Run");
}

TEST(ExecutorStop, TheStopIsCheckedOnceMoreAfterAMoveWithoutAnimation)
{
    RunHarness h;
    RecordingView view(0.0);
    view.stopAtCheck = 1;
    h.show(&view);
    EXPECT_EQ(h.run({kOrigin, "N10G01X90F100", "N20M02"}),
              "setpos 100.0000 100.0000 100.0000\nend 2 Program stopped by user");
}

TEST(ExecutorReadouts, PositionAndModesAreShown)
{
    RunHarness h;
    RecordingStatus status;
    h.show(nullptr, &status);
    h.run({kOrigin, "N10G91G95G01X-10F0.5S200", "N20G70G90G94G01X3.5F2", "N30M02"});
    const std::vector<std::string> expected = {"R 2", "D 1", "FM 1", "F 0.5000", "S 200",
                                               "X 90.0000", "Y 100.0000", "Z 100.0000", "U 1",
                                               "D 0", "FM 0", "F 2.0000",
                                               // In inches the read-outs show inches.
                                               "X 3.5000", "Y 3.9370", "Z 3.9370", "R 0"};
    EXPECT_EQ(status.shown, expected);
}

// The panel follows the run: running, paused while the operator is asked (M00, single step),
// halted at the end; the tool row shows each tool changed to.
TEST(ExecutorReadouts, RunStateAndToolAreShown)
{
    RunHarness h;
    RecordingStatus status;
    h.show(nullptr, &status);
    h.run({kOrigin, "N10T2M06", "N20M00", "N30T1M06", "N40M02"});
    std::vector<std::string> states;
    for (const std::string &shown : status.shown)
        if (shown[0] == 'R' || shown[0] == 'T')
            states.push_back(shown);
    const std::vector<std::string> expected = {"R 2", "T 2", "R 1", "R 2", "T 1", "R 0"};
    EXPECT_EQ(states, expected);
}

TEST(ExecutorReadouts, ArcsShowEverySegment)
{
    RunHarness h;
    RecordingStatus status;
    h.show(nullptr, &status);
    h.run({kOrigin, "N10G02X80Y100I-10F100", "N20M02"});
    // 25 segments and the end, three read-outs each.
    const std::vector<std::string> shown = status.positions();
    EXPECT_EQ(shown.size(), 26u * 3u);
    EXPECT_EQ(shown.back(), "Z 100.0000");
    EXPECT_EQ(shown[shown.size() - 3], "X 80.0000");
}

TEST(ExecutorMachine, SimulationCommandsNoComponent)
{
    RunHarness h(true);
    h.run({kOrigin, "N10G01X90F100S500M03", "N20T1M06", "N30M08", "N40G04X1", "N50M02"});
    EXPECT_EQ(h.message(), "M02 PROGRAM END");
    EXPECT_TRUE(h.log.calls.empty());
    EXPECT_EQ(h.log.polls, 0);
}

TEST(ExecutorMachine, MachineRunCommandsTheComponentsInMachineCoordinates)
{
    RunHarness h(true);
    h.run({kOrigin, "N10G00X90Y80Z70", "N20S500M03", "N30M04", "N40T2M06", "N50G01Z60F100",
           "N60G02X70Y80R10", "N65G00X70", "N70M08", "N80M09", "N90M05", "N100M02"},
          RunMode::Machine);
    EXPECT_EQ(h.message(), "M02 PROGRAM END");
    const std::vector<std::string> expected = {
        "Reset", "Home", "MoveTo -10.0000 -20.0000 -30.0000 2000.0000", "SetSpeed 500.0000",
        "MoveTo -10.0000 -20.0000 -30.0000 2000.0000", "SetSpeed -500.0000",
        "MoveTo -10.0000 -20.0000 -30.0000 2000.0000", "ChangeTool 2",
        // After the change the length offset (10) counts in machine Z.
        "MoveTo -10.0000 -20.0000 -20.0000 2000.0000", "MoveTo -10.0000 -20.0000 -30.0000 100.0000",
        "MoveArc -20.0000 -20.0000 -30.0000 0.0000 -3.1416 10.0000 100.0000",
        "MoveTo -30.0000 -20.0000 -30.0000 2000.0000", "DoMCode 8",
        "MoveTo -30.0000 -20.0000 -30.0000 2000.0000", "DoMCode 9",
        "MoveTo -30.0000 -20.0000 -30.0000 2000.0000", "SpindleStop",
        "MoveTo -30.0000 -20.0000 -30.0000 2000.0000", "AxesStop", "SpindleStop", "ChangerStop",
        "AxesStop", "SpindleStop", "ChangerStop"};
    EXPECT_EQ(h.log.calls, expected);
    EXPECT_GT(h.log.polls, 0);
}

TEST(ExecutorMachine, ArcsOutsideXYReachTheMachineAsShortChords)
{
    struct Case {
        const char *arc; // from (90, 90, 90), half a circle round (80, 90, 90) in XZ
        const char *middleChord;
        const char *lastChord;
    };
    const Case cases[] = {
        {"N20G18G03X70Z90R10F100", "MoveTo -20.0000 -10.0000 -20.0000 100.0000",
         "MoveTo -30.0000 -10.0000 -10.0000 100.0000"},
        // A helix: Y goes down 5 mm with the chords.
        {"N20G18G03X70Y85Z90R10F100", "MoveTo -20.0000 -12.5000 -20.0000 100.0000",
         "MoveTo -30.0000 -15.0000 -10.0000 100.0000"},
    };
    for (const Case &c : cases) {
        RunHarness h(true);
        h.run({kOrigin, "N10G00X90Y90Z90", c.arc, "N30G00X70", "N40M02"}, RunMode::Machine);
        ASSERT_EQ(h.message(), "M02 PROGRAM END");
        std::vector<std::string> chords;
        for (const std::string &call : h.log.calls)
            if (call.rfind("MoveTo", 0) == 0 && call.find(" 100.0000") != std::string::npos)
                chords.push_back(call);
        // Radius 10 with at most 0.01 mm chord error: 2 acos(1 - 0.001) per chord, 36 chords
        // for the half circle; through negative Z (G03 in XZ) to the end point.
        ASSERT_EQ(chords.size(), 36u) << c.arc;
        EXPECT_EQ(chords[17], c.middleChord);
        EXPECT_EQ(chords.back(), c.lastChord);
        EXPECT_EQ(h.executor->toolPosition().x, 70.0);
    }
}

struct ArcStart {
    const char *name;
    Point3 tool;  // where the tool is
    Plane plane;  // of the arc round (90, 90, 90) from angle 0, radius 10
    bool refused; // the arc does not start where the tool is
};

void PrintTo(const ArcStart &c, std::ostream *out)
{
    *out << c.name;
}

class ExecutorArcStart : public ::testing::TestWithParam<ArcStart> {};

// The machine's arc move starts from its centre and angles: an arc that does not begin at the
// tool would make the axes jump to its start. Such an arc is refused before anything moves,
// in simulation as on the mill.
TEST_P(ExecutorArcStart, AnArcMustStartWhereTheToolIs)
{
    const ArcStart c = GetParam();
    RunHarness h(true);
    h.executor->begin(RunPlan{});
    h.executor->setMachineUse(MachineUse::Move);
    h.executor->setPosition(200, 200, 200);
    h.executor->feedTo(c.tool.x, c.tool.y, c.tool.z, 100);
    h.log.calls.clear();
    h.executor->arcTo(90, 90, 90, 0.0, 1.0, 10.0, 100, c.plane);
    const bool moved =
        std::any_of(h.log.calls.begin(), h.log.calls.end(),
                    [](const std::string &call) { return call.rfind("Move", 0) == 0; });
    EXPECT_EQ(moved, !c.refused);
    EXPECT_EQ(h.machine->fault().pending(), c.refused);
    if (c.refused) {
        EXPECT_STREQ(h.machine->fault().text(), "Move does not start where the tool is");
    }
}

INSTANTIATE_TEST_SUITE_P(
    ToolPositions, ExecutorArcStart,
    ::testing::Values(ArcStart{"AtTheStart", {100, 90, 90}, Plane::XY, false},
                      ArcStart{"WithinRounding", {100.00005, 90, 90}, Plane::XY, false},
                      ArcStart{"AtTheLargestRadiusMismatch", {100.05, 90, 90}, Plane::XY, false},
                      ArcStart{"AtTheCentre", {90, 90, 90}, Plane::XY, true},
                      ArcStart{"ATenthOfAMillimetreOff", {100, 90.1, 90}, Plane::XY, true},
                      ArcStart{"AtAnotherHeight", {100, 90, 95}, Plane::XY, true},
                      ArcStart{"AtTheStartInXZ", {100, 90, 90}, Plane::XZ, false},
                      ArcStart{"OffInYZ", {100, 90, 90}, Plane::YZ, true}));

TEST(ExecutorDwell, AStopRequestEndsAMistypedDwell)
{
    RunHarness h;
    RecordingView view;
    view.stopAtCheck = 3;
    h.show(&view);
    h.run({kOrigin, "N10G04X1e300", "N20M02"});
    EXPECT_EQ(h.message(), "Program stopped by user");
}

TEST(ExecutorDwell, UntimedDwellsPassAtOnceAndAreStillReported)
{
    RunHarness h;
    h.executor->setTimedDwells(false);
    const std::int64_t before = h.clock.now();
    // Longer than any real number in a listing: printed whole, not cut or overrun.
    EXPECT_EQ(
        h.run({kOrigin, "N10G04X1e80", "N20M02"}),
        "setpos 100.0000 100.0000 100.0000\n"
        "dwell "
        "100000000000000000026609864708367276537402401181200809098131977453489758916313088.0000\n"
        "end 3 M02 PROGRAM END");
    EXPECT_LE(h.clock.now() - before, 2000);
}

TEST(ExecutorMachine, DwellInAMachineRunKeepsTheAxesServiced)
{
    RunHarness h(true);
    h.run({kOrigin, "N10G04X0.1", "N20M02"}, RunMode::Machine);
    EXPECT_GT(h.log.jogUpdates, 0);
    EXPECT_GE(std::count(h.log.calls.begin(), h.log.calls.end(), "AxesStop"), 3);
}

TEST(ExecutorMachine, MachineOnlyFromLineFollowsWithoutMovingBeforeTheCaret)
{
    RunHarness h(true);
    RecordingEditor editor;
    editor.caret = 4;
    h.controller->setEditor(&editor);
    h.run({kOrigin, "N10G00X90Z80", "N20S300M03", "N25T2M06", "N30G00X80", "N40M02"},
          RunMode::MachineOnlyFromLine);
    // Before the caret: no spindle, no tool change, no move. At the caret the machine is
    // homed, gets the tool and the spindle the followed lines left, goes up, across and down
    // to the start point (X90 Z80, no feed programmed), and then moves, with the length
    // offset of the tool changed while following.
    const std::vector<std::string> expected = {"Reset",
                                               "Home",
                                               "ChangeTool 2",
                                               "SetSpeed 300.0000",
                                               "MoveTo 0.0000 0.0000 -1.0000 2000.0000",
                                               "MoveTo -10.0000 0.0000 -1.0000 2000.0000",
                                               "MoveTo -10.0000 0.0000 -10.0000 200.0000",
                                               "MoveTo -20.0000 0.0000 -10.0000 2000.0000",
                                               "AxesStop",
                                               "SpindleStop",
                                               "ChangerStop",
                                               "AxesStop",
                                               "SpindleStop",
                                               "ChangerStop"};
    EXPECT_EQ(h.log.calls, expected);
    EXPECT_EQ(h.controller->modal().spindleSpeed, 300);
    EXPECT_EQ(h.executor->currentTool(), 2);
}

TEST(ExecutorMachine, HomingFaultEndsTheRunBeforeItStarts)
{
    RunHarness h(true);
    h.log.homeFault = "Homing failed";
    h.run({kOrigin, "N10M02"}, RunMode::Machine);
    EXPECT_EQ(h.message(), "Homing failed");
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown()[0].text, "Homing failed");
    EXPECT_EQ(h.boxes.shown()[0].caption, "Run");
    EXPECT_EQ(h.boxes.shown()[0].icon, MessageIcon::Error);
    EXPECT_FALSE(h.outcome.hasLine);
}

} // namespace
} // namespace ruvize::testing
