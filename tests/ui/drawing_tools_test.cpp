/*
 * Runs the interactive drawing tools and the locator against scripted input and checks what they
 * leave in the program, on the canvas and in the prompts. A test queues clicks, keys and callbacks
 * first, because the tool called afterwards blocks in its waits and takes that input in order.
 * Callbacks queued with then() run in the middle of a wait, which is how a test looks at the state
 * or interferes while a tool is waiting. Results are read back as entities, recorded prompts,
 * status text and raster pixels, often followed by undo and redo.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "ui/shell/system_colours.h"

#include "drawing_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ruvize {
namespace {

using testing::FakeDialogWindow;

constexpr double kPi = std::numbers::pi;
// A click lands on a pixel: 0.35 mm in this view.
constexpr double kPixel = 0.4;

// Collects the entities of one type in program order. entityAt() can give null, and dynamic_cast
// turns a null pointer into null, so empty places are skipped along with other types. The pointers
// are borrowed from the program and must not be deleted.
template <typename E> std::vector<E *> entitiesOf(NcProgram &program)
{
    std::vector<E *> found;
    for (int i = 0; i < program.entityCount(); ++i)
        if (auto *e = dynamic_cast<E *>(program.entityAt(i)))
            found.push_back(e);
    return found;
}

// Counts the entities that are present. entityAt() can return null for an index below
// entityCount(), so the tests compare this number instead of entityCount() after an undo or a
// delete.
int liveEntities(NcProgram &program)
{
    int count = 0;
    for (int i = 0; i < program.entityCount(); ++i)
        count += program.entityAt(i) != nullptr;
    return count;
}

// The harness is a base class, so the tests call click(), press(), then() and run() directly.
// GoogleTest builds a new fixture object for each test, so queued input and entities do not carry
// over.
class DrawingToolsTest : public ::testing::Test, public testing::DrawingHarness {};

TEST_F(DrawingToolsTest, LocatePointTakesTheClickAndLeavesNoPickMask)
{
    // Starts at -1, which is no expected mask, so the check for 4 also fails if the callback never
    // ran during the wait.
    int maskWhileWaiting = -1;
    then([this, &maskWhileWaiting] { maskWhileWaiting = program.pickMask(); });
    click(30, 20);
    std::optional<Point3> at = locator.locatePoint("Where?");
    ASSERT_TRUE(at);
    EXPECT_EQ(maskWhileWaiting, 4);
    EXPECT_NEAR(at->x, 30, kPixel);
    EXPECT_NEAR(at->y, 20, kPixel);
    EXPECT_EQ(program.pickMask(), 0);
    EXPECT_EQ(mainWindow.statusText(), "Where?");
}

TEST_F(DrawingToolsTest, LocatesFailOnStopOnAPostedCommandAndOnQuit)
{
    // The right click ends the wait with no point. The stop request is used up by that, otherwise
    // the next locate would see it and fail at once.
    rightClick();
    EXPECT_FALSE(locator.locatePoint("first"));
    EXPECT_FALSE(application.stopRequested());

    // Here the command is already pending when the locate starts. It must return before taking
    // input, so the click is still queued afterwards, and no rubber band may remain although a
    // line band was asked for.
    application.postCommand([] {});
    click(10, 10);
    EXPECT_FALSE(locator.locatePointFrom("second", {0, 0, 0}, BandKind::Line));
    EXPECT_EQ(pump.actions.size(), 1u); // failed without waiting
    EXPECT_EQ(canvas().bandMode(), BandMode::None);
    // Both leftovers have to go: a command still pending would make the next locate fail at its
    // start and hide the case of one arriving during the wait.
    application.takePendingCommand();
    pump.actions.clear();

    // Another command posted while waiting ends the wait.
    then([this] { application.postCommand([] {}); });
    click(10, 10);
    EXPECT_FALSE(locator.locateEntity("third", 1));
    application.takePendingCommand();
    pump.actions.clear();

    // Kept as the last case because this test does not take the quit request back.
    application.requestQuit();
    click(10, 10);
    EXPECT_FALSE(locator.locatePoint("fourth"));
}

TEST_F(DrawingToolsTest, LocateEntityIgnoresMissesUnlessFreePositionsAreWanted)
{
    // The line runs from x 0 to x 100, so the click at x 80 is nearer the second end and end is 2.
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{100, 0, 0}));
    click(50, 30); // nothing near
    click(80, 2);
    std::optional<LocatedEntity> picked = locator.locateEntity("line?", 1);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->entity, program.entityAt(0));
    EXPECT_EQ(picked->end, 2);
    // An empty queue shows that the miss was taken and passed over, and that the wait went on to
    // the second click.
    EXPECT_TRUE(pump.actions.empty());

    // The same miss with mask 5, which is 1 | 4. The added 4, the mask locatePoint() uses, lets a
    // free position through: the entity is null, end is 0 and the point is where the click fell.
    click(50, 30);
    std::optional<LocatedEntity> free = locator.locateEntity("line or point?", 5);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->entity, nullptr);
    EXPECT_EQ(free->end, 0);
    EXPECT_NEAR(free->point.y, 30, kPixel);
}

TEST_F(DrawingToolsTest, LineToolChainsEndsUntilStoppedThenAsksForAStartAgain)
{
    // The first three clicks make two chained lines and Escape ends the chain. The click at 0, 0
    // starts a new line that the second Escape drops, and the third Escape, given while a start is
    // asked for, ends the tool.
    click(10, 10);
    click(60, 10);
    click(60, 40);
    press(Key::Escape);
    click(0, 0);
    press(Key::Escape);
    press(Key::Escape);
    run(&DrawingTools::insertLine);

    const std::vector<CadLine *> lines = entitiesOf<CadLine>(program);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0]->x1, 10, kPixel);
    EXPECT_NEAR(lines[0]->x2, 60, kPixel);
    // Compared exactly, without the pixel tolerance: the second line starts from the stored end of
    // the first, not from a position located anew.
    EXPECT_EQ(lines[1]->x1, lines[0]->x2);
    EXPECT_EQ(lines[1]->y1, lines[0]->y2);
    EXPECT_NEAR(lines[1]->y2, 40, kPixel);
    // Seven waits leave five prompts, because the three waits for an end in the first chain count
    // as one prompt.
    EXPECT_EQ(pump.prompts, (std::vector<std::string>{
                                "Locate the start of the line", "Locate the end of the line",
                                "Locate the start of the line", "Locate the end of the line",
                                "Locate the start of the line"}));
    EXPECT_EQ(mainWindow.statusText(), "Select command");
    EXPECT_EQ(canvas().bandMode(), BandMode::None);

    // Undo takes the lines back one by one.
    program.undo();
    EXPECT_EQ(liveEntities(program), 1);
}

TEST_F(DrawingToolsTest, ChoosingAnotherToolEndsTheRunningOne)
{
    // The line has its start when the other command arrives, so the wait for its end fails and
    // nothing is added.
    click(10, 10);
    then([this] { application.postCommand([this] { tools.insertPoint(); }); });
    run(&DrawingTools::insertLine);
    EXPECT_EQ(liveEntities(program), 0);
    // insertLine() has returned and the posted command has not run yet. It starts in
    // runPendingCommand(), so the click for the point must be queued before that call.
    ASSERT_TRUE(application.commandPending());
    click(20, 20);
    application.runPendingCommand();
    EXPECT_EQ(entitiesOf<CadPoint>(program).size(), 1u);
    EXPECT_EQ(pump.prompts.back(), "Locate the position of the point");
}

TEST_F(DrawingToolsTest, ThreeCollinearPointsAddNoArcAndTheToolStartsOver)
{
    // With the grid on, clicks snap to multiples of 10. That puts the first three points exactly
    // on one line and allows the tolerance of 1e-9 for the arc, which raw pixel positions could
    // not meet.
    program.setGridVisible(true);
    program.setGridSpacing(10);
    click(0, 0);
    click(20, 20);
    click(40, 40);
    // These three points lie on the circle of radius 10 about the origin, at 0, 90 and 180
    // degrees, so the arc runs from 0 to pi.
    click(10, 0);
    click(0, 10);
    click(-10, 0);
    run(&DrawingTools::insertArc);
    const std::vector<CadArc *> arcs = entitiesOf<CadArc>(program);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->startAngle, 0, 1e-9);
    EXPECT_NEAR(arcs[0]->endAngle, kPi, 1e-9);
    // Index 3 is the fourth prompt: after three collinear points the tool asks for a start again
    // instead of ending.
    EXPECT_EQ(pump.prompts[3], "Locate the start of the arc");
}

TEST_F(DrawingToolsTest, FilletBetweenTwoLinesTrimsThemAndUndoTakesItAllBack)
{
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{100, 0, 0}));
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{0, 100, 0}));
    // The handler runs when the tool opens its dialog. It accepts the radius of 5 on offer, on
    // which the expected numbers below depend.
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.templateName(), "ARCFILLET_DIALOG");
        EXPECT_EQ(w.caption(), "Insert fillet");
        EXPECT_EQ(w.at(100).text, "5");
        w.click(kOkId);
    });
    // Clicks right on the lines: the cursor's cross-hair runs along the y axis at the end.
    click(50, 0);
    click(0, 50);
    run(&DrawingTools::insertFillet);
    // Moves the cursor off the canvas, so that its cross-hair does not cover the pixels of the y
    // axis read below.
    canvas().mouseMove(-1, -1);
    // The fillet cuts the y axis from 0 to 5, so y 2 lies in the removed piece and y 30 in the
    // piece that stays. This checks that the old end was wiped from the picture, not just changed
    // in the program.
    const ViewPixel cut = canvas().projectPoint(0, 2, 0);
    const ViewPixel kept = canvas().projectPoint(0, 30, 0);
    EXPECT_EQ(canvas().raster().pixel(cut.x, cut.y), pixelOf(colourOf(2, ColourSet::Windows)));
    EXPECT_EQ(canvas().raster().pixel(kept.x, kept.y), pixelOf(colourOf(0, ColourSet::Windows)));

    auto *xAxis = dynamic_cast<CadLine *>(program.entityAt(0));
    auto *yAxis = dynamic_cast<CadLine *>(program.entityAt(1));
    auto *arc = dynamic_cast<CadArc *>(program.entityAt(2));
    ASSERT_TRUE(xAxis && yAxis && arc);
    // An arc of radius 5 touching both axes has its centre at 5, 5 and meets them at 5, 0 and 0,
    // 5, so the corner end of each line moves to 5.
    EXPECT_NEAR(xAxis->x1, 5, 1e-9);
    EXPECT_NEAR(yAxis->y1, 5, 1e-9);
    EXPECT_NEAR(arc->cx, 5, 1e-9);
    // The angles are not reduced to one turn. 3 pi points the same way as pi, from the centre to
    // 0, 5, and 3.5 pi the same way as 1.5 pi, to 5, 0: a quarter turn counter-clockwise.
    EXPECT_NEAR(arc->startAngle, 3 * kPi, 1e-9);
    EXPECT_NEAR(arc->endAngle, 3.5 * kPi, 1e-9);

    // The two trims and the arc are one step.
    program.undo();
    EXPECT_EQ(program.entityAt(2), nullptr);
    // Exact zeros: undo puts the stored values back. The line pointers taken earlier still serve,
    // since a trim changes the line in place, while the arc has to be looked up again after the
    // redo.
    EXPECT_EQ(xAxis->x1, 0);
    EXPECT_EQ(yAxis->y1, 0);
    program.redo();
    EXPECT_NEAR(xAxis->x1, 5, 1e-9);
    EXPECT_NEAR(yAxis->y1, 5, 1e-9);
    ASSERT_NE(dynamic_cast<CadArc *>(program.entityAt(2)), nullptr);
    program.undo();
    program.undo(); // the y axis, added before
    EXPECT_EQ(program.entityAt(1), nullptr);
    EXPECT_EQ(xAxis->x1, 0);
}

TEST_F(DrawingToolsTest, FilletBetweenALineAndACircleLeavesBothAsTheyWere)
{
    // The lowest point of the circle is at y 2, so it does not touch the line and a fillet of
    // radius 5 fits between them.
    program.addEntity(std::make_unique<CadArc>(Point3{50, 12, 0}, 10, 0, 2 * kPi));
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{100, 0, 0}));
    const std::string circleBefore = program.entityAt(0)->snapshot();
    const std::string lineBefore = program.entityAt(1)->snapshot();
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kOkId); });
    click(50, 22.5); // the top of the circle
    // Two such fillets exist, left and right of the circle. Clicking near x 64 chooses the right
    // one, whose centre is at about x 63.27.
    click(64, 0.5);
    run(&DrawingTools::insertFillet);
    EXPECT_EQ(program.entityAt(0)->snapshot(), circleBefore);
    EXPECT_EQ(program.entityAt(1)->snapshot(), lineBefore);
    auto *fillet = dynamic_cast<CadArc *>(program.entityAt(2));
    ASSERT_NE(fillet, nullptr);
    // The centre is 5 above the line and 10 + 5 = 15 from the circle's centre at y 12. The height
    // differs by 7, so the offset in x is the root of 15 * 15 - 7 * 7 = 176.
    EXPECT_NEAR(fillet->cx, 50 + std::sqrt(176.0), 1e-9);
    EXPECT_NEAR(fillet->cy, 5, 1e-9);
}

TEST_F(DrawingToolsTest, AnEntityUndoneWhileTheToolWaitsIsNotUsed)
{
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{0, 100, 0}));
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{100, 0, 0}));
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kOkId); });
    click(50, 1);                     // the x axis, added last
    then([this] { program.undo(); }); // takes it away again
    click(1, 50);
    run(&DrawingTools::insertFillet);
    // The y axis remains, and its untouched y1 shows that no fillet was made with the entity
    // picked first.
    EXPECT_EQ(liveEntities(program), 1);
    EXPECT_EQ(dynamic_cast<CadLine *>(program.entityAt(0))->y1, 0);
}

TEST_F(DrawingToolsTest, CancelledRadiusDialogEndsTheToolWithoutAsking)
{
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{100, 0, 0}));
    // The 12 typed before Cancel must be dropped: the radius stays 5 and no prompt appears.
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.type(100, "12");
        w.click(kCancelId);
    });
    click(50, 1);
    run(&DrawingTools::insertFillet);
    EXPECT_TRUE(pump.prompts.empty());
    EXPECT_EQ(tools.filletRadius(), 5.0);

    // In an inch program the radius is shown and typed in inches.
    program.setUnits(Units::Inches);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        // The radius is kept in millimetres and converted for the dialog: 5 / 25.4 is 0.19685039,
        // and the 1 typed back is stored as 25.4.
        EXPECT_EQ(w.at(100).text, "0.19685039");
        w.type(100, "1");
        w.click(kOkId);
    });
    run(&DrawingTools::insertArcByRadius);
    EXPECT_DOUBLE_EQ(tools.arcRadius(), 25.4);
}

TEST_F(DrawingToolsTest, TrimToAFreePositionMovesTheNearerEndToTheFoot)
{
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 3}, Point3{100, 0, 3}));
    // x 90 is nearer the second end, so that end moves. The free position 70, 20 has its foot on
    // the line at 70, 0, which gives the new x2 and leaves y2 at 0.
    click(90, 1);
    click(70, 20);
    run(&DrawingTools::trim);
    auto *line = dynamic_cast<CadLine *>(program.entityAt(0));
    EXPECT_EQ(line->x1, 0);
    EXPECT_NEAR(line->x2, 70, kPixel);
    EXPECT_EQ(line->y2, 0);
    EXPECT_EQ(line->z2, 0);
    program.undo();
    EXPECT_EQ(line->x2, 100);
}

TEST_F(DrawingToolsTest, DeletePicksAPointAndUndoBringsItBack)
{
    program.addEntity(std::make_unique<CadPoint>(30, 30, 0));
    click(31, 31);
    run(&DrawingTools::deleteEntity);
    EXPECT_EQ(liveEntities(program), 0);
    program.undo();
    EXPECT_EQ(liveEntities(program), 1);
}

// Undo and Redo of every kind of drawing change are on the screen at the next paint, without
// the mouse passing over the canvas.
TEST_F(DrawingToolsTest, UndoAndRedoOfDrawingChangesAreOnTheScreenAtOnce)
{
    testing::FakeCanvas &screen = simulation->host.fake();
    // Adding, trimming and deleting make three undo steps. Undone in turn, they bring back the
    // shortened line, then its full length, then an empty program.
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{100, 0, 0}));
    click(90, 1);
    click(70, 20);
    run(&DrawingTools::trim); // a change of the line
    click(50, 1);
    run(&DrawingTools::deleteEntity);
    ASSERT_TRUE(screen.screenIsCurrent());
    const ViewPixel end = canvas().projectPoint(100, 0, 0);
    const Pixel drawn = pixelOf(colourOf(0, ColourSet::Windows));
    for (int i = 0; i < 3; ++i) {
        program.undo();
        EXPECT_TRUE(screen.screenIsCurrent()) << "undo " << i;
    }
    EXPECT_EQ(liveEntities(program), 0);
    program.redo(); // the line, at its full length
    EXPECT_TRUE(screen.screenIsCurrent());
    // Reads one pixel inside the end at x 100. It is drawn only if the redone line has its full
    // length, as the trimmed one stops near 70.
    EXPECT_EQ(canvas().raster().pixel(end.x - 1, end.y), drawn);
    for (int i = 0; i < 2; ++i) {
        program.redo();
        EXPECT_TRUE(screen.screenIsCurrent()) << "redo " << i;
    }
    EXPECT_EQ(liveEntities(program), 0);
}

TEST_F(DrawingToolsTest, ZoomInStopsBackToTheFirstCornerThenEnds)
{
    // The first Escape comes at the second corner and leads back to the first. After the zoom at
    // 50, 25 the tool asks for a first corner again, and Escape there ends it.
    click(0, 0);
    press(Key::Escape);
    click(0, 0);
    click(50, 25);
    press(Key::Escape);
    run(&DrawingTools::zoomIn);
    EXPECT_EQ(pump.prompts, (std::vector<std::string>{"Locate the first corner of the window",
                                                      "Locate the second corner of the window",
                                                      "Locate the first corner of the window",
                                                      "Locate the second corner of the window",
                                                      "Locate the first corner of the window"}));
    EXPECT_NEAR(canvas().view().rect().xmin, 0, 20);
    EXPECT_LT(canvas().view().rect().xmax, 80);
    EXPECT_EQ(mainWindow.statusText(), "Select command");
    run(&DrawingTools::zoomOut);
    // zoomOut() gives a fixed view of 140 by 105 centred on 50, 25, whatever the zoom before it
    // was.
    EXPECT_EQ(canvas().view().rect(), (ViewRect{-20, -27.5, 120, 77.5}));
}

TEST_F(DrawingToolsTest, RepaintAndGridRunOnceWithoutAskingForPositions)
{
    // Read before the black square is painted over it, as this is the colour that repaint has to
    // bring back.
    const Pixel clean = canvas().raster().pixel(200, 20);
    canvas().raster().fillRect(190, 10, 210, 30, kBlackPixel);
    run(&DrawingTools::repaint);
    EXPECT_EQ(canvas().raster().pixel(200, 20), clean);

    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.type(100, "2.5");
        w.click(kOkId);
    });
    run(&DrawingTools::grid);
    EXPECT_EQ(dialogs.opened(), (std::vector<std::string>{"GRID_DIALOG"}));
    EXPECT_EQ(program.gridSpacing(), 2.5);
    EXPECT_TRUE(pump.prompts.empty());
    EXPECT_EQ(mainWindow.statusText(), "Select command");
}

TEST_F(DrawingToolsTest, TypedCoordinatesDeliverAndCancelStopsTheLocate)
{
    // The point delivered last fills the fields when the dialog opens. z is not typed over, so the
    // new point keeps 3.5 from here.
    application.deliverPoint({1.5, 2.5, 3.5});
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Coordinate entry");
        EXPECT_EQ(w.at(100).text, "1.5");
        EXPECT_EQ(w.at(102).text, "3.5");
        w.type(100, "12.25");
        w.type(101, "-4");
        w.click(kOkId);
    });
    // Handlers are used in the order given. The first digit key opens the dialog that delivers a
    // point, the second the one whose Cancel ends the tool.
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kCancelId); });
    press(Key::Character, '1');
    press(Key::Character, '7');
    run(&DrawingTools::insertPoint);
    EXPECT_EQ(dialogs.opened(),
              (std::vector<std::string>{"COORDINATE_DIALOG", "COORDINATE_DIALOG"}));
    const std::vector<CadPoint *> points = entitiesOf<CadPoint>(program);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->x, 12.25);
    EXPECT_EQ(points[0]->y, -4);
    EXPECT_EQ(points[0]->z, 3.5);
    EXPECT_TRUE(pump.actions.empty());
}

TEST_F(DrawingToolsTest, ArrowsMoveTheCursorByTheGridAndEnterDeliversIt)
{
    program.setGridSpacing(10);
    // Set during the wait, so that the arrows count from a known place: from 20, 10, one step of
    // 10 right and one up give 30, 20.
    then([this] { canvas().moveCursorTo(20, 10, 0); });
    press(Key::Right);
    press(Key::Up);
    press(Key::Enter);
    // The keys reach the cursor only while a command runs, so the locate runs as one.
    application.postCommand([this] {
        const std::optional<Point3> at = locator.locatePoint("p");
        ASSERT_TRUE(at);
        EXPECT_DOUBLE_EQ(at->x, 30);
        EXPECT_DOUBLE_EQ(at->y, 20);

        // With no grid spacing an arrow has no step to make, so the cross-hair must stay. The key
        // is sent directly, while the command is still running.
        program.setGridSpacing(0);
        const int x = canvas().crosshairX();
        const int y = canvas().crosshairY();
        KeyPress right;
        right.key = Key::Right;
        application.keyPressed(right);
        EXPECT_EQ(canvas().crosshairX(), x);
        EXPECT_EQ(canvas().crosshairY(), y);
    });
    application.runPendingCommand();
    EXPECT_FALSE(application.commandPending());
}

} // namespace
} // namespace ruvize
