// The run controller: run modes, the messages that end a run, single steps and the editor.
#include "harness.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

// Stands in for the tools dialog: instead of asking an operator, editTools defines the requested
// tool in the program at once, so the run that asked can go on. The program is held by reference
// and must outlive the editor.
class RecordingToolEditor final : public ToolEditor {
public:
    explicit RecordingToolEditor(LineProgram &program) : program_(program) {}
    void editTools(int tool) override
    {
        opened.push_back(tool);
        // The 4.0 and 2.0 come back with their signs changed, as the executor's negated diameter
        // -4.0 and negated length offset -2.0.
        program_.setTool(tool, ToolData{0, true, 4.0, 2.0});
    }
    std::vector<int> opened;

private:
    LineProgram &program_;
};

struct EndingCase {
    const char *name;
    std::vector<std::string> lines;
    const char *message;
    // Zero-based index of the line after the last one executed, so it can be one past the end of
    // the program.
    std::size_t selectedLine; // the editor's selection afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its reports
// instead of the bytes of the struct.
void PrintTo(const EndingCase &c, std::ostream *out)
{
    *out << c.name;
}

class RunEndings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(RunEndings, ShowOneMessageCaptionedRunAndSelectTheNextLine)
{
    RunHarness h;
    RecordingEditor editor;
    h.controller->setEditor(&editor);
    h.run(GetParam().lines);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown()[0].text, GetParam().message);
    EXPECT_EQ(h.boxes.shown()[0].caption, "Run");
    EXPECT_EQ(h.boxes.shown()[0].icon, MessageIcon::Error);
    // Comparing the whole vector also checks that the run selected just once, not line by line as
    // it went.
    EXPECT_EQ(editor.selected, std::vector<std::size_t>{GetParam().selectedLine});
    // A run that merely runs out of lines need not set runEnded, so the cases with the missing M02
    // block pass whatever the flag says.
    EXPECT_TRUE(h.controller->modal().runEnded ||
                std::string(GetParam().message) == "M02 block missing.");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RunEndings,
    ::testing::Values(
        EndingCase{"EmptyProgram", {}, "M02 block missing.", 0},
        EndingCase{"NoEndBlock", {kOrigin, "N10G00X90", ""}, "M02 block missing.", 3},
        EndingCase{"M02", {kOrigin, "N10M02", "N20G00X1"}, "M02 PROGRAM END", 2},
        EndingCase{"M30", {kOrigin, "N10M30"}, "M30 END OF PROGRAM", 2},
        EndingCase{"ErrorInTheThirdBlock",
                   {kOrigin, "N10G00X90", "N20G00Y5X3", "N30M02"},
                   "ERROR : Unknown G code",
                   3},
        EndingCase{"FaultInABlock", {kOrigin, "N10G01X90"}, "Feed rate too small or not set", 2}));

TEST(RunController, MarksEachBlockLineInTheEditor)
{
    RunHarness h;
    RecordingEditor editor;
    h.controller->setEditor(&editor);
    h.run({kOrigin, "", "(C)", "N10G00X90", "N20M02"});
    EXPECT_EQ(editor.marked, (std::vector<std::size_t>{0, 3, 4}));
}

TEST(RunController, SimulateFromTheCaretDrawsFromTheCaretLineOn)
{
    RunHarness h;
    RecordingView view;
    h.show(&view);
    RecordingEditor editor;
    editor.caret = 2;
    h.controller->setEditor(&editor);
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30M02"}, RunMode::SimulateFromLine);
    ASSERT_EQ(view.paths.size(), 1u);
    EXPECT_EQ(view.paths[0].from, (ViewPixel{90, -100, -100}));
    // Plain simulation ignores the caret.
    view.paths.clear();
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30M02"}, RunMode::Simulate);
    EXPECT_EQ(view.paths.size(), 2u);
}

// The simulation from a line rebuilds what the skipped lines leave, with no question asked.
TEST(RunController, SimulateFromTheCaretStartsWithTheStateOfTheSkippedLines)
{
    for (RunMode mode : {RunMode::SimulateFromLine, RunMode::SingleStepFromLine}) {
        RunHarness h;
        RecordingEditor editor;
        editor.caret = 9;
        h.controller->setEditor(&editor);
        // Tool 2 is 10 mm long: Z3.5 (88.9 mm) keeps it below the G50 point.
        h.run({kOrigin, "N10G70", "N20T1M06", "N30S1000M03", "N40M08", "N45G00Z3.5", "N50G95F0.01",
               "N60G91", "N70T2M06", "N80G01X-1Z-0.1", "N90M02"},
              mode);
        EXPECT_EQ(h.message(), "M02 PROGRAM END");
        EXPECT_EQ(h.executor->currentTool(), 2);
        EXPECT_EQ(h.controller->modal().spindleSpeed, 1000);
        EXPECT_EQ(h.controller->modal().spindleDirection, 1);
        EXPECT_TRUE(h.controller->modal().coolantOn);
        EXPECT_EQ(h.controller->modal().feedMode, FeedMode::PerRevolution);
        // F0.01 is read in inches per revolution because of G70: 0.01 * 25.4 = 0.254 mm.
        EXPECT_NEAR(h.controller->modal().feed, 0.254, 1e-9);
        // Incremental inches: one inch to the left of the origin's X 100.
        EXPECT_NEAR(h.executor->toolPosition().x, 100 - 25.4, 1e-9);
        // A box with more buttons than OK would be a question. The skipped lines hold two tool
        // changes, and even these may not ask one.
        for (const auto &box : h.boxes.shown())
            EXPECT_EQ(box.buttons, MessageButtons::Ok) << box.text;
    }
}

TEST(RunController, SingleStepAsksAfterEveryBlock)
{
    RunHarness h;
    ScriptedSingleStep dialog;
    h.controller->setSingleStepDialog(&dialog);
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30M02"}, RunMode::SingleStep);
    // Four blocks give three questions, because the M02 block ends the run before its step.
    EXPECT_EQ(dialog.asked, 3);
    EXPECT_EQ(h.message(), "M02 PROGRAM END");
}

TEST(RunController, SingleStepRunGoesOnWithoutSteps)
{
    RunHarness h;
    ScriptedSingleStep dialog;
    dialog.answers = {SingleStepAnswer::Run};
    h.controller->setSingleStepDialog(&dialog);
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30M02"}, RunMode::SingleStep);
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(h.message(), "M02 PROGRAM END");
    EXPECT_EQ(h.executor->toolPosition().x, 80.0);
}

TEST(RunController, SingleStepCancelStopsWithoutAMessage)
{
    RunHarness h;
    ScriptedSingleStep dialog;
    dialog.answers = {SingleStepAnswer::Next, SingleStepAnswer::Cancel};
    h.controller->setSingleStepDialog(&dialog);
    RecordingEditor editor;
    h.controller->setEditor(&editor);
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30M02"}, RunMode::SingleStep);
    EXPECT_TRUE(h.boxes.shown().empty());
    EXPECT_TRUE(h.controller->modal().runEnded);
    EXPECT_EQ(h.executor->toolPosition().x, 90.0);
    EXPECT_EQ(editor.selected, std::vector<std::size_t>{2});
    EXPECT_EQ(h.outcome.message, "");
}

TEST(RunController, SingleStepFromTheCaretStepsOnlyFromThere)
{
    RunHarness h;
    ScriptedSingleStep dialog;
    h.controller->setSingleStepDialog(&dialog);
    RecordingEditor editor;
    editor.caret = 2;
    h.controller->setEditor(&editor);
    RecordingView view;
    h.show(&view);
    h.run({kOrigin, "N10G00X90", "N20G00X80", "N30G00X70", "N40M02"}, RunMode::SingleStepFromLine);
    // The first step comes once the next line is the caret line (after line 1), so the
    // operator stops before the first drawn block; then after lines 2 and 3. The M02 block
    // ends the run before its step.
    EXPECT_EQ(dialog.asked, 3);
    EXPECT_EQ(view.paths.size(), 2u);
}

TEST(RunController, EveryRunStartsWithAFreshModalStateButKeepsThePlane)
{
    RunHarness h;
    h.run({kOrigin, "N10G70G91G18G00X-1", "N20M02"});
    EXPECT_EQ(h.controller->modal().units, Units::Inches);
    // The same harness runs again, so leftovers of the first run would show. With G70 and G91
    // still in force X-1 would end at 100 - 25.4 = 74.6; a fresh state takes it as absolute
    // millimetres, -1. Only G18 survives.
    EXPECT_EQ(h.run({kOrigin, "N10G00X-1", "N20M02"}),
              "setpos 100.0000 100.0000 100.0000\nrapid -1.0000 100.0000 100.0000\nend 3 "
              "M02 PROGRAM END");
    EXPECT_EQ(h.controller->modal().units, Units::Millimetres);
    EXPECT_EQ(h.controller->modal().distanceMode, DistanceMode::Absolute);
    EXPECT_EQ(h.controller->modal().plane, Plane::XZ);
}

TEST(RunController, ProgrammedHaltWaitsForTheOperatorAndGoesOn)
{
    RunHarness h;
    EXPECT_EQ(h.run({kOrigin, "N10G00X90M00", "N20M02"}),
              "setpos 100.0000 100.0000 100.0000\nrapid 90.0000 100.0000 100.0000\nend 3 "
              "M02 PROGRAM END");
    // The halt's box comes first and the ending message second. The halt looks like an ending,
    // with the same caption and icon, but the run goes on to N20.
    ASSERT_EQ(h.boxes.shown().size(), 2u);
    EXPECT_EQ(h.boxes.shown()[0].text, "M00 Programmed Halt");
    EXPECT_EQ(h.boxes.shown()[0].caption, "Run");
    EXPECT_EQ(h.boxes.shown()[0].icon, MessageIcon::Error);
}

TEST(RunController, AnUndefinedToolOpensTheToolsDialogAndUsesTheNewDefinition)
{
    RunHarness h;
    RecordingToolEditor tools(h.program);
    h.controller->setToolEditor(&tools);
    h.run({kOrigin, "N10T1", "N20T3M06", "N30M02"});
    // The T1 block opens nothing; only tool 3 does. The definition stored by the editor takes
    // effect within the same M06 block, so the run needs no restart.
    EXPECT_EQ(tools.opened, std::vector<int>{3});
    EXPECT_EQ(h.executor->currentTool(), 3);
    EXPECT_EQ(h.executor->currentToolNegatedDiameter(), -4.0);
    EXPECT_EQ(h.executor->currentToolNegatedLengthOffset(), -2.0);
}

TEST(RunController, MachineModesPollTheInterfaceAndSimulationDoesNot)
{
    RunHarness h(true);
    h.run({kOrigin, "N10M02"}, RunMode::Simulate);
    EXPECT_EQ(h.log.polls, 0);
    // The program is the same as in the simulation above, so the polls come from the mode alone.
    h.run({kOrigin, "N10M02"}, RunMode::MachineOnly);
    // Before and after the block, before the fault check and before the step: four per block,
    // the second block ends the run after two.
    EXPECT_EQ(h.log.polls, 4 + 2);
}

} // namespace
} // namespace ruvize::testing
