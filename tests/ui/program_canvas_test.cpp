/*
 * Opens the simulation window on a real program document through ProgramCanvasModel and checks
 * drawing, picking, highlighting and the position readout. The fixture sets the stock first;
 * open() then builds the window and registers it with the viewed document, so that later document
 * changes reach the picture. Located points travel the other way, through the model's callback
 * into delivered. Tests find their pixels with projectPoint, so they follow the fitted view.
 */
#include "ui/canvas/program_canvas_model.h"

#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "document/nc_program.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"
#include "ui/canvas/simulation_window.h"

#include "fake_canvas_model.h"
#include "ui/shell/system_colours.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ruvize {
namespace {

// The simulation window on the real document: its stock, entities, pick mask and grid.
class ProgramCanvasTest : public ::testing::Test {
protected:
    ProgramCanvasTest()
    {
        program.header().stockLength = 100;
        program.header().stockWidth = 50;
        program.header().stockHeight = 20;
        program.header().originZ = 20;
    }
    void open(ViewKind kind = ViewKind::Top)
    {
        simulation = std::make_unique<testing::TestSimulation>(kind, 400, 300, model);
        window = &simulation->window;
        viewed.windows().canvas = window;
        viewed.windows().statusPanel = &window->statusPanel();
    }

    testing::ScriptedMessageBoxes messages;
    testing::TempDir directory;
    NcProgram program{messages, directory.path()};
    testing::ViewedDocument viewed{program};
    std::vector<Point3> delivered;
    ProgramCanvasModel model{program, [this](const Point3 &p) { delivered.push_back(p); }};
    std::unique_ptr<testing::TestSimulation> simulation;
    // Points into simulation and is null until open() has run, so a test calls open() before it
    // touches the window.
    SimulationWindow *window = nullptr;
};

TEST_F(ProgramCanvasTest, ShowsTheProgramsStockAndEntities)
{
    program.addEntity(std::make_unique<CadLine>(Point3{10, 10, 0}, Point3{60, 10, 0}));
    open();
    // The stock's 100 mm with 20 on either side make 140 across. In a 400 x 300 window that is 140
    // * 3 / 4 = 105 high, centred on Y 25: from -27.5 to 77.5.
    EXPECT_EQ(window->view().rect(), (ViewRect{-20, -27.5, 120, 77.5}));
    const ViewPixel onLine = window->projectPoint(35, 10, 0);
    EXPECT_EQ(window->raster().pixel(onLine.x, onLine.y), pixelOf(colourOf(0, ColourSet::Windows)));
    // A new entity appears at once, drawn by the document through the canvas.
    program.addEntity(std::make_unique<CadPoint>(80, 30, 0));
    const ViewPixel point = window->projectPoint(80, 30, 0);
    EXPECT_EQ(window->raster().pixel(point.x + 2, point.y),
              pixelOf(colourOf(0, ColourSet::Windows)));
}

TEST_F(ProgramCanvasTest, ClickSnapsToAnEntityEndDuringPointLocation)
{
    program.addEntity(std::make_unique<CadLine>(Point3{10, 10, 3}, Point3{60, 10, 0}));
    open();
    program.setGridVisible(true);
    program.setGridSpacing(10);
    program.setPickMask(kPickFreePosition);
    const ViewPixel end = window->projectPoint(10, 10, 3);
    window->leftButtonDown(end.x + 2, end.y + 2);
    ASSERT_EQ(delivered.size(), 1u);
    // The click was about 0.7 mm off, at 400 / 140 pixels per millimetre. A top view click carries
    // no height, so Z 3 shows that the line's own end was delivered.
    EXPECT_EQ(delivered[0], (Point3{10, 10, 3}));
    window->leftButtonDown(end.x + 40, end.y + 40); // free position on the grid
    // 40 pixels are 14 mm, so the click falls near X 24 and the grid of 10 takes it to 20.
    EXPECT_DOUBLE_EQ(delivered[1].x, 20);
    EXPECT_DOUBLE_EQ(delivered[1].z, 0);
}

TEST_F(ProgramCanvasTest, HighlightsTheNearestLineOfTheWantedKind)
{
    program.addEntity(std::make_unique<CadLine>(Point3{10, 10, 0}, Point3{60, 30, 0}));
    open();
    program.setPickMask(kPointKind);
    const ViewPixel middle = window->projectPoint(35, 20, 0);
    window->mouseMove(middle.x, middle.y);
    // The cursor is right on the line, but the mask asks for points, so the line must not be
    // highlighted.
    EXPECT_EQ(window->highlightedEntity(), nullptr);
    program.setPickMask(kLineKind);
    window->mouseMove(middle.x, middle.y + 1);
    EXPECT_EQ(window->highlightedEntity(), program.entityAt(0));
}

TEST_F(ProgramCanvasTest, InchProgramsShowThreeDecimals)
{
    program.setUnits(Units::Inches);
    open();
    EXPECT_EQ(window->statusPanel().rowText(7), "X0.000");
    // The cursor is moved in millimetres even in an inch program: 25.4 reads as 1.000.
    window->moveCursorTo(25.4, 0, 0);
    EXPECT_EQ(window->statusPanel().rowText(7), "X1.000");
}

} // namespace
} // namespace ruvize
