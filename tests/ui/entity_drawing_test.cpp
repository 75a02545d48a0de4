/*
 * Draws points, lines and arcs and reads the pixels back from a raster. The fixture zooms a 400 x
 * 300 top view so that (x, y) in millimetres lands on pixel (10x, 300 - 10y); the fixed pixel
 * positions in its tests follow from that. Expected colours are looked up by index in the window's
 * own settings. The arc picture test does without the fixture: it draws the same arcs into two
 * windows, through the tested code and as a plain polyline, and compares the rasters.
 */
#include "ui/canvas/entity_drawing.h"

#include "cad/cad_arc.h"
#include "cad/cad_point.h"
#include "fake_canvas_model.h"
#include "ui/shell/system_colours.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ruvize {
namespace {

int countOf(const Raster &raster, Pixel colour)
{
    int count = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            count += raster.pixel(x, y) == colour;
    return count;
}

class EntityDrawingTest : public ::testing::Test {
protected:
    EntityDrawingTest()
    {
        model.stockBox = {100, 50, 20, 0, 0, 20};
        window.zoomToWindow(0, 0, 0, 40, 30, 0); // 10 pixels per millimetre
    }
    // Declared before sim, whose constructor takes it by reference: members are built in
    // declaration order.
    testing::FakeCanvasModel model;
    testing::TestSimulation sim{ViewKind::Top, 400, 300, model};
    SimulationWindow &window = sim.window;
};

TEST_F(EntityDrawingTest, ModesAndMarksChooseTheColourIndex)
{
    struct Case {
        int mode;
        bool marked;
        int index;
    };
    // The mark matters in mode 0 alone, where it turns index 0 into 1; modes 1 and 2 give 2 and 3
    // either way.
    for (ColourSet set : {ColourSet::Windows, ColourSet::Traditional})
        for (const Case &c : {Case{0, false, 0}, Case{0, true, 1}, Case{1, false, 2},
                              Case{1, true, 2}, Case{2, false, 3}, Case{2, true, 3}})
            EXPECT_EQ(entityColour(c.mode, c.marked, set), pixelOf(colourOf(c.index, set)))
                << c.mode << c.marked;
}

TEST_F(EntityDrawingTest, PointIsACrossOfTwoFivePixelStrokes)
{
    const Pixel colour = pixelOf(sim.settings.colourOf(0));
    // The strokes cover x 198 to 202 and y 148 to 152 and share the centre, so they add 5 + 5 - 1
    // = 9 pixels. Pixels that had this colour beforehand are subtracted.
    const int before = countOf(window.raster(), colour);
    drawPointEntity(window, 20, 15, 0, 0, false);
    EXPECT_EQ(countOf(window.raster(), colour) - before, 9);
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(window.raster().pixel(200 + d, 150), colour);
        EXPECT_EQ(window.raster().pixel(200, 150 + d), colour);
    }
    drawPointEntity(window, 20, 15, 0, 1, false);
    EXPECT_EQ(window.raster().pixel(202, 150), pixelOf(sim.settings.colourOf(2)));
}

TEST_F(EntityDrawingTest, LineJoinsTheProjectedEnds)
{
    // The ends project to (50, 250) and (250, 250), so the second pixel read is the middle of the
    // line.
    drawLineEntity(window, 5, 5, 0, 25, 5, 0, 2, false);
    EXPECT_EQ(window.raster().pixel(50, 250), pixelOf(sim.settings.colourOf(3)));
    EXPECT_EQ(window.raster().pixel(150, 250), pixelOf(sim.settings.colourOf(3)));
}

TEST_F(EntityDrawingTest, ArcIsAPolylineCounterClockwiseFromStartToEnd)
{
    EXPECT_EQ(arcChords(0, 2 * std::numbers::pi), 315);
    EXPECT_EQ(arcChords(0, 0.01), 4);
    // Even an empty sweep gets 4 chords, so dividing the sweep by the count stays defined.
    EXPECT_EQ(arcChords(1, 1), 4);
    // A quarter from 0 to 90 degrees about (20, 15) with radius 10: passes (27.07, 22.07),
    // not the opposite quarter.
    drawArcEntity(window, 20, 15, 0, 10, 0, std::numbers::pi / 2, 0, true);
    const Pixel colour = pixelOf(sim.settings.colourOf(1));
    EXPECT_EQ(window.raster().pixel(300, 150), colour);
    // 7.0710678 is 10 times cos 45 degrees: the middle of the quarter, near pixel (270, 79).
    // Neighbouring pixels count too, as a chord runs slightly inside the circle.
    const ViewPixel mid = window.projectPoint(20 + 7.0710678, 15 + 7.0710678, 0);
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            near = near || window.raster().pixel(mid.x + dx, mid.y + dy) == colour;
    EXPECT_TRUE(near);
    // A clockwise sweep from 0 to 90 degrees would pass through this point at 225 degrees.
    const ViewPixel opposite = window.projectPoint(20 - 7.0710678, 15 - 7.0710678, 0);
    EXPECT_NE(window.raster().pixel(opposite.x, opposite.y), colour);
}

bool samePixels(const Raster &a, const Raster &b)
{
    // The loop takes its bounds from a alone, so both rasters must have the same size.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The picture of the whole polyline, every chord end computed and joined.
void drawWholePolyline(SimulationWindow &window, const CadArc &arc, Pixel colour)
{
    const int n = arcChords(arc.startAngle, arc.endAngle);
    // Negative when the end angle is below the start, as for pi to 0.2; the polyline then runs
    // clockwise.
    const double step = (arc.endAngle - arc.startAngle) / n;
    Pen pen(window.raster(), colour);
    for (int i = 0; i <= n; ++i) {
        const double angle = arc.startAngle + i * step;
        const ViewPixel at = window.projectPoint(arc.cx + arc.radius * std::cos(angle),
                                                 arc.cy + arc.radius * std::sin(angle), arc.cz);
        if (i == 0)
            pen.moveTo(at.x, at.y);
        else
            pen.lineTo(at.x, at.y);
    }
}

TEST(EntityArcPicture, IsTheWholePolylinesPictureToThePixel)
{
    struct Case {
        CadArc arc;
        const char *what;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {CadArc({20, 15, 0}, 0.05, 0, 2 * pi), "a circle of a pixel"},
        {CadArc({20, 15, 0}, 0.3, 0, 2 * pi), "a circle of 6 pixels"},
        {CadArc({21.37, 14.91, 0}, 1.0, 0.3, 5.1), "an arc of 20 pixels"},
        {CadArc({20, 15, 0}, 4.99, 1.5 * pi, 2.5 * pi), "past 360 degrees"},
        {CadArc({20, 15, 0}, 14, 0, 2 * pi), "beyond the window on all sides"},
        {CadArc({-3.1, 31, 0}, 3.3, 0, 2 * pi), "across the corner"},
        {CadArc({10, 10, 5}, 2, pi, 0.2), "clockwise angles, above the stock"},
        {CadArc({-60, 15, 0}, 4, 0, 2 * pi), "wholly outside"},
        {CadArc({20, 15, 0}, 0, 0, 2 * pi), "no radius"},
    };
    for (ViewKind kind : {ViewKind::Top, ViewKind::Isometric, ViewKind::Parallel}) {
        testing::FakeCanvasModel model;
        model.stockBox = {100, 50, 20, 0, 0, 20};
        // Both windows keep their pictures from case to case, so a comparison covers the arcs
        // drawn so far. ASSERT stops at the first mismatch, and the message names the case that
        // brought it.
        testing::TestSimulation drawn{kind, 400, 300, model};
        testing::TestSimulation expected{kind, 400, 300, model};
        for (SimulationWindow *window : {&drawn.window, &expected.window})
            window->zoomToWindow(0, 0, 0, 40, 30, 0);
        const Pixel colour = pixelOf(drawn.settings.colourOf(0));
        for (const Case &c : cases) {
            drawArcEntity(drawn.window, c.arc.cx, c.arc.cy, c.arc.cz, c.arc.radius,
                          c.arc.startAngle, c.arc.endAngle, 0, false);
            drawWholePolyline(expected.window, c.arc, colour);
            ASSERT_TRUE(samePixels(drawn.window.raster(), expected.window.raster()))
                << c.what << " in view " << static_cast<int>(kind);
        }
    }
}

TEST(EntityArcPicture, AnArcLargeOnTheScreenKeepsItsChordsWithinHalfAPixel)
{
    // 315 chords suit a circle up to about 10,000 pixels across; a larger one gets more.
    EXPECT_EQ(arcChords(0, 2 * std::numbers::pi, 500.0), 315);
    // With 315 chords the gap at this radius would be 50000 * (1 - cos(pi / 315)), about 2.5
    // pixels; half a pixel takes at least 703.
    const int chords = arcChords(0, 2 * std::numbers::pi, 50000.0);
    EXPECT_GT(chords, 315);
    const double angle = 2 * std::numbers::pi / chords;
    EXPECT_LE(50000.0 * (1 - std::cos(angle / 2)), 0.5);
}

TEST_F(EntityDrawingTest, WindowDrawsEachKindOfEntityInItsMode)
{
    CadPoint point(10, 10, 0);
    point.marked = 1;
    window.drawEntity(point, DrawMode::Normal);
    EXPECT_EQ(window.raster().pixel(102, 200), pixelOf(sim.settings.colourOf(1)));
    window.drawEntity(point, DrawMode::Highlight);
    EXPECT_EQ(window.raster().pixel(100, 198), pixelOf(sim.settings.colourOf(3)));
    window.drawEntity(point, DrawMode::Erase);
    EXPECT_EQ(window.raster().pixel(100, 198), pixelOf(sim.settings.colourOf(2)));

    CadArc circle(Point3{30, 15, 0}, 5, 0, 2 * std::numbers::pi);
    // The circle spans 25 to 35 mm, pixels 250 to 350, so 349 tests its right rim and 300 its
    // centre.
    window.drawEntity(circle, DrawMode::Normal);
    EXPECT_EQ(window.raster().pixel(349, 150), pixelOf(sim.settings.colourOf(0)));
    EXPECT_EQ(window.raster().pixel(300, 150), pixelOf(sim.settings.colourOf(2)));
}

} // namespace
} // namespace ruvize
