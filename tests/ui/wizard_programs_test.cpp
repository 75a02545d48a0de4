/*
 * Builds whole programs through the commands an operator uses and simulates them to the end. Each
 * test marks or draws geometry, makeProgram puts the wizard's lines between Initialize and
 * Terminate, and simulate runs them through controller, executor and animator, which leaves the
 * path on the canvas. Clicks, keys and dialog scripts have to be queued before the command that
 * uses them, since it works through them before it returns. Results are read from the ending
 * message, the listing and the pixels.
 */
#include "cad/cad_point.h"
#include "interpreter/cycle_units.h"
#include "interpreter/document_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/commands/wizard_tools.h"

#include "drawing_harness.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeDialogWindow;

// A minimal editor: it remembers one caret line and ignores painting; the line is -1 until it is
// set.
class CaretEditor final : public EditorView {
public:
    int caretLine() const override { return line; }
    void setCaretLine(int value) override { line = value; }
    void setCaret(int value, int) override { line = value; }
    void redrawLine(int) override {}
    bool editing() const override { return false; }
    void deferPainting(bool) override {}
    void refresh() override {}
    int line = -1;
};

constexpr Pixel kFeedPath = pixelOf(0, 255, 0);

// Programs made on the canvas as an operator makes them: the drawing tools draw the part,
// the wizards turn it into lines between Initialize and Terminate, and Simulate runs them,
// drawing the tool path in the canvas.
class WizardProgramsTest : public ::testing::Test, public testing::DrawingHarness {
protected:
    WizardProgramsTest()
    {
        application.documentViews().windows().editor = &editor;
        // Tool 1 is 6 mm across; half of that is the 3 mm offset the compensated contour is
        // checked for.
        program.toolTable()[0] = ToolEntry{ToolType::End, 6.0, 0.0};
        installCyclesAndCompensation(controller);
        controller.setProgram(&access);
        controller.setShowsEndingMessage(false);
        executor.addSink(&animator);
    }
    // The harness is a base class and outlives the members here, so its application must let go of
    // the editor before the editor is destroyed.
    ~WizardProgramsTest() override { application.documentViews().windows().editor = nullptr; }

    void run(void (WizardTools::*command)())
    {
        application.postCommand([this, command] { (wizards.*command)(); });
        application.runPendingCommand();
    }
    void mark(double x, double y) { program.addEntity(std::make_unique<CadPoint>(x, y, 0.0)); }
    void draw(void (DrawingTools::*tool)())
    {
        application.postCommand([this, tool] { (tools.*tool)(); });
        application.runPendingCommand();
    }
    // Initialize with the origin far enough out for the part, the wizard, Terminate.
    void makeProgram(const std::function<void()> &wizard)
    {
        // This script is queued first because Initialize opens the first dialog; the wizard
        // callback queues its own later.
        dialogs.whenOpened([](FakeDialogWindow &w) {
            w.type(102, "200");
            w.type(103, "200");
            w.type(107, "300");
            w.click(kOkId);
        });
        run(&WizardTools::initialize);
        wizard();
        run(&WizardTools::terminate);
        // A click or key left over means that a tool took fewer than planned. ASSERT_TRUE leaves
        // just this function, so the test itself goes on after a failure.
        ASSERT_TRUE(pump.actions.empty());
    }
    std::string simulate() { return controller.run(RunMode::Simulate).message; }
    // Looks at the 3 by 3 pixels around the point, so a line drawn one pixel off through rounding
    // still counts.
    bool fedThrough(double x, double y)
    {
        const ViewPixel at = canvas().projectPoint(x, y, 0.0);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (canvas().raster().pixel(at.x + dx, at.y + dy) == kFeedPath)
                    return true;
        return false;
    }
    std::string listing() const
    {
        std::string all;
        for (int i = 0; i < program.lineCount(); ++i)
            all += program.line(i) + "\n";
        return all;
    }

    // A "D": three lines and a half circle, from the corners marked at (0, 0), (40, 0),
    // (40, 40) and (0, 40), the clicks snapping to them.
    void drawPart()
    {
        for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 40.0}})
            mark(x, y);
        // The four clicks give three lines and leave the side from (40, 0) to (40, 40) open. The
        // arc closes it through (60, 20), on the circle of radius 20 about (40, 20).
        click(40, 40);
        click(0, 40);
        click(0, 0);
        click(40, 0);
        press(Key::Escape);
        press(Key::Escape);
        draw(&DrawingTools::insertLine);
        click(40, 0);
        click(60, 20);
        click(40, 40);
        press(Key::Escape);
        draw(&DrawingTools::insertArc);
    }
    void contour(int compensation)
    {
        dialogs.whenOpened([compensation](FakeDialogWindow &w) {
            w.type(101, "0");
            w.type(102, "-4");
            w.type(103, "2");
            w.choose(105, compensation);
            w.click(106); // chain automatically
            w.click(kOkId);
        });
        dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kOkId); }); // the first way on
        click(-10, -10);
        click(0, 0);
        click(-10, 60);
        press(Key::Escape);
        run(&WizardTools::contour);
    }

    CaretEditor editor;
    WizardTools wizards{context};
    testing::VirtualClock clock{1000};
    AbsentBoard board;
    testing::ScriptedMessageBoxes runMessages;
    const Settings settings;
    // Members are built in the order of declaration, and from here on they take earlier ones: the
    // machine the clock and board, the executor the machine, the controller the executor.
    Machine machine{clock, board, runMessages, settings};
    MotionExecutor executor{machine};
    RunController controller{executor, runMessages};
    DocumentProgram access{program};
    SimulationAnimator animator{canvas().runView(), clock, kFullSimulationSpeed};
};

TEST_F(WizardProgramsTest, ContourOfLinesAndAnArcRunsToTheEnd)
{
    drawPart();
    makeProgram([this] { contour(0); });
    EXPECT_EQ(simulate(), "M02 PROGRAM END") << listing();
    EXPECT_TRUE(fedThrough(20, 0));
    EXPECT_TRUE(fedThrough(60, 20));
    EXPECT_TRUE(fedThrough(0, 20));
}

TEST_F(WizardProgramsTest, CompensatedContourRunsToTheEnd)
{
    drawPart();
    makeProgram([this] { contour(1); });
    EXPECT_NE(listing().find("G41"), std::string::npos);
    EXPECT_EQ(simulate(), "M02 PROGRAM END") << listing();
    // Left of a way round the "D" that starts along its bottom lies inside: 3 mm in.
    EXPECT_TRUE(fedThrough(20, 3));
    EXPECT_FALSE(fedThrough(20, 0));
}

TEST_F(WizardProgramsTest, PocketsOfEachKindRunToTheEnd)
{
    for (auto [x, y] : {std::pair{0.0, 0.0},
                        {30.0, 20.0},
                        {60.0, 20.0},
                        {70.0, 20.0},
                        {40.0, 30.0},
                        {70.0, 30.0},
                        {40.0, 45.0}})
        mark(x, y);
    makeProgram([this] {
        const int shapes[] = {0, 1, 2};
        for (int shape : shapes) {
            // Each pass queues one dialog and its clicks and then runs the wizard, so the three
            // pockets cannot take each other's input.
            dialogs.whenOpened([shape](FakeDialogWindow &w) {
                w.choose(107, shape);
                w.type(104, "-4");
                w.type(105, "2");
                w.click(kOkId);
            });
            if (shape == 0) {
                click(0, 0);
                click(30, 20);
            } else if (shape == 1) {
                click(60, 20);
                click(70, 20);
            } else {
                click(40, 30);
                click(70, 30);
                click(40, 45);
            }
            press(Key::Escape);
            run(&WizardTools::pocket);
        }
    });
    EXPECT_EQ(simulate(), "M02 PROGRAM END") << listing();
    // One point for each pocket: (15, 10) is midway between the first two clicks, (60, 30) lies 10
    // mm from (60, 20) just as the click at (70, 20) does, and (45, 33) is inside the triangle of
    // the last three.
    EXPECT_TRUE(fedThrough(15, 10));
    EXPECT_TRUE(fedThrough(60, 30)); // the outer ring of the circle
    EXPECT_TRUE(fedThrough(45, 33));
}

TEST_F(WizardProgramsTest, ARowOfDrilledHolesRunsToTheEnd)
{
    for (double x : {10.0, 25.0, 40.0, 55.0})
        mark(x, 10);
    makeProgram([this] {
        dialogs.whenOpened([](FakeDialogWindow &w) {
            w.choose(100, 3); // G83
            w.type(104, "3");
            w.click(kOkId);
        });
        for (double x : {10.0, 25.0, 40.0, 55.0})
            click(x, 10);
        press(Key::Escape);
        run(&WizardTools::drill);
    });
    EXPECT_NE(listing().find("G83"), std::string::npos);
    // The match is exact, down to the double spaces and two decimals; the depth of -20 is not
    // typed by the script.
    EXPECT_NE(listing().find("X55.00  Y10.00  Z-20.00"), std::string::npos) << listing();
    EXPECT_EQ(simulate(), "M02 PROGRAM END") << listing();
}

} // namespace
} // namespace ruvize
