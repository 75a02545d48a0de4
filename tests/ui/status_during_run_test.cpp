/*
 * Writes a small program to a file, opens it and runs it in simulation, then reads the status
 * panel and the picture. The controller takes the blocks from the document and works through the
 * executor, which passes the motions on to two sinks: the animator draws in the window and the
 * readouts fill the panel. Both work on the same simulation window, so one run can be checked by
 * its texts and by its pixels. A virtual clock and an absent board stand in for real time and
 * hardware.
 */
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "interpreter/standard_units.h"
#include "interpreter/status_readouts.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"
#include "ui/canvas/program_canvas_model.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/canvas/simulation_window.h"

#include "fake_canvas_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ruvize {
namespace {

// A program file opened and run in simulation with the simulation window open, as the
// windowed program does it.
class StatusDuringRunTest : public ::testing::Test {
protected:
    // Both sinks must be added and the standard units installed before a run. The message at the
    // end is switched off, and the document is given the window and panel as it would have them on
    // screen.
    StatusDuringRunTest()
    {
        executor.addSink(&animator);
        executor.addSink(&readouts);
        controller.setShowsEndingMessage(false);
        installStandardUnits(controller);
        viewed.windows().canvas = &window;
        viewed.windows().statusPanel = &window.statusPanel();
    }

    RunOutcome openAndRun(const std::vector<std::string> &lines)
    {
        // The header describes a stock of 100 x 50 x 20 with its origin on the top face and one
        // tool of diameter 10; the lines of the test follow it as the program proper.
        std::string text =
            "(  Material 0  Length 100.000000  Width 50.000000 Height 20.000000  Origin "
            "0.000000,0.000000,20.000000  Num tools 1\n"
            "(  Tool 0 : Type 0  Diameter 10.000000  Length Offset 0.000000\n"
            "( E\n";
        for (const std::string &line : lines)
            text += line + "\n";
        const std::string path = directory.write("program.ncm", text);
        // The message text is only evaluated when opening fails.
        EXPECT_TRUE(program.openProgramFile(path, "program.ncm")) << messages.texts().front();
        const DocumentProgram run(program);
        controller.setProgram(&run);
        return controller.run(RunMode::Simulate);
    }
    std::vector<std::string> rows() { return rowsOf(window.statusPanel()); }
    static std::vector<std::string> rowsOf(StatusPanel &panel)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < StatusPanel::kRows; ++row)
            texts.push_back(panel.rowText(row));
        return texts;
    }

    // The order of the members matters: each one takes references to those above it, so they are
    // built from top to bottom and destroyed in reverse.
    testing::ScriptedMessageBoxes messages;
    testing::TempDir directory;
    NcProgram program{messages, directory.path()};
    ProgramCanvasModel model{program, {}};
    testing::TestSimulation simulation{ViewKind::Top, 400, 300, model};
    SimulationWindow &window = simulation.window;
    testing::VirtualClock clock{10};
    AbsentBoard board;
    Machine machine{clock, board, messages, simulation.settings};
    MotionExecutor executor{machine};
    RunController controller{executor, messages};
    testing::ViewedDocument viewed{program};
    SimulationAnimator animator{window.runView(), clock, kFullSimulationSpeed};
    StatusReadouts readouts{window.statusPanel()};
};

TEST_F(StatusDuringRunTest, MillimetreProgramShowsItsModesFeedToolAndPosition)
{
    // G50 sets the position to X100 Y50 Z50. After G91 the move counts from there: 100 - 40 = 60,
    // 50 - 20 = 30 and 50 - 45 = 5. The panel shows the last modes set, so Incremental replaces
    // the G90 of the first block.
    const RunOutcome outcome =
        openAndRun({"N10 G90G71G95", "N20 T01M6", "N30 G50X100Y50Z50", "N40 S500M3", "N50 F0.25",
                    "N60 G91", "N70 G00X-40Y-20Z-45", "N80 M30"});
    ASSERT_TRUE(outcome.programEnd) << outcome.message;
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"HALTED", "S500", "F0.25", "Per Rev", "MM", "Incremental",
                                        "T01", "X60.00", "Y30.00", "Z5.00"}));
}

TEST_F(StatusDuringRunTest, InchProgramShowsThreeDecimalsInInches)
{
    // The G50 values are 100, 50 and 50 mm in inches, to within a thousandth of a millimetre. G90
    // stays in force, so the feed move ends at X1 Y0.5 Z0.1 itself.
    const RunOutcome outcome =
        openAndRun({"N10 G90G70G94", "N20 T01M6", "N30 G50X3.937Y1.9685Z1.9685", "N40 F10",
                    "N50 G01X1Y0.5Z0.1", "N60 M30"});
    ASSERT_TRUE(outcome.programEnd) << outcome.message;
    const std::vector<std::string> shown = rows();
    EXPECT_EQ(shown[2], "F10.000");
    EXPECT_EQ(shown[4], "Inches");
    EXPECT_EQ(shown[7], "X1.000");
    EXPECT_EQ(shown[8], "Y0.500");
    EXPECT_EQ(shown[9], "Z0.100");
    // The feed move is drawn green from the G50 position to X1 Y0.5 (25.4, 12.7 mm).
    const ViewPixel to = window.projectPoint(25.4, 12.7, 2.54);
    const ViewPixel from = window.projectPoint(100, 50, 50);
    // The middle of the line is within a pixel of the middle of its ends.
    const int midX = (to.x + from.x) / 2;
    const int midY = (to.y + from.y) / 2;
    int green = 0;
    for (int y = midY - 1; y <= midY + 1; ++y)
        green += window.raster().pixel(midX, y) == pixelOf(0, 255, 0);
    EXPECT_GE(green, 1);
}

} // namespace
} // namespace ruvize
