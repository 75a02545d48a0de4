/*
 * Drives a complete ProgramShell with synthetic mouse and key events and checks the drawing tools,
 * a wizard, canvas repaints and toolbar pictures. A test first queues its steps, then calls
 * play(), which runs them from a timer so that they still advance while a tool waits for input in
 * an event loop of its own. Nothing queued happens before play(), so results and captured prompts
 * are checked after it. The steps and the shell are shared through the fixture, and each test gets
 * a fresh pair.
 */
#include "app/program_shell.h"
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include "modal_driver.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <numbers>

namespace ruvize {
namespace {

// Delivered with sendEvent, so the widget has handled the event by the time this returns. A move
// passes Qt::NoButton and so reports nothing held.
void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The pointer moves to the spot before the press, as a real one does, so code that follows the
// mouse has the position first.
void click(QWidget *target, QPoint at)
{
    mouse(target, QEvent::MouseMove, at, Qt::NoButton);
    mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void sendKey(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The whole program on the offscreen platform, driven as an operator would: each step of the
// script runs from the event loop, whichever loop (the main one or a tool's own) is running.
class DrawingShellTest : public ::testing::Test {
protected:
    // The shell receives the addresses of messages and dialogs, which therefore have to be
    // declared before it and outlive it.
    DrawingShellTest()
    {
        // The QApplication outlives each fixture; closing one shell's last window must not make it
        // quit.
        QApplication::setQuitOnLastWindowClosed(false);
        shell =
            std::make_unique<ProgramShell>(&messages, &dialogs, dir.path(), dir.path().string());
        shell->start();
        shell->program().setGridVisible(false);
        // Lets whatever start() left in the event queue happen before the test begins.
        QApplication::processEvents();
    }
    ~DrawingShellTest() override { shell.reset(); }

    QWidget *canvas() { return shell->simulationPane(); }
    // Projects a point of the plane z = 0 to whole pixels. The rounding means that a click seldom
    // hits a coordinate exactly, so tests allow a tolerance or give the click something to snap
    // to.
    QPoint pixelOf(double x, double y)
    {
        const ViewPixel at = shell->simulationPane()->window().projectPoint(x, y, 0);
        return {at.x, at.y};
    }
    // Buttons are stacked in one column, 22 pixels each, and the press goes to the middle: index 6
    // gives y = 6 * 22 + 11 = 143.
    void pressTool(int index)
    {
        const QPoint at(11, index * 22 + 11);
        mouse(shell->drawingToolbar(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(shell->drawingToolbar(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    // A step that waits until a tool waits for the operator and has taken the last click.
    void whenLocating(std::function<void()> step)
    {
        // Returning false keeps the step at the front of the queue, and play() tries it again at
        // the next tick. Without the pointWaiting() test, a second click could be sent before the
        // tool had read the first.
        steps.push_back([this, step] {
            if (shell->program().pickMask() == 0 || shell->application().pointWaiting())
                return false;
            step();
            return true;
        });
    }
    // Runs as soon as its turn comes, without asking whether a tool is waiting. Starting the first
    // tool needs this, since whenLocating() would wait for a tool that nobody has started.
    void now(std::function<void()> step)
    {
        steps.push_back([step] {
            step();
            return true;
        });
    }
    // The pixel is computed when the step runs, not when it is queued, so it fits the view as it
    // is at that moment.
    void clickAt(double x, double y)
    {
        whenLocating([this, x, y] { click(canvas(), pixelOf(x, y)); });
    }
    // The key goes to the main window's client widget, not to the canvas that takes the clicks.
    void escape()
    {
        whenLocating([this] { sendKey(&shell->window().client(), Qt::Key_Escape); });
    }
    // Runs the steps, one every few milliseconds, and then lets the running command end.
    void play()
    {
        QEventLoop loop;
        QTimer timer;
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // A modal dialog keeps the operator's hands off the other windows.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && cancelDialogs)
                    dialog->reject();
                // The script stands still while a dialog is open. A test that expects one has to
                // arm whenModalShown beforehand to answer it.
                return;
            }
            // A step is removed only after it has returned true. With the queue empty, a pending
            // command counts as much as a running one: a command requested but not yet started
            // would otherwise be missed and the loop left too early.
            if (!steps.empty()) {
                if (steps.front()())
                    steps.pop_front();
            } else if (!shell->application().commandRunning() &&
                       !shell->application().commandPending()) {
                loop.quit();
            }
        });
        // A tool that waits for more than the script gives ends as if the program quit.
        QTimer::singleShot(20000, &loop, [&] {
            // This quits the tool's own loop as well; loop.quit() alone takes effect only after
            // any loop nested inside it has returned. The timeout is tied to loop, so it lapses
            // when play() finishes sooner.
            shell->application().requestQuit();
            loop.quit();
        });
        timer.start();
        loop.exec();
        // After a timeout the steps that never got their turn are still queued, which makes the
        // test fail here.
        EXPECT_TRUE(steps.empty());
        EXPECT_FALSE(shell->application().commandRunning());
    }
    // Gives null for an entity of another kind and for an empty slot, so check the result before
    // using it where either is possible.
    const CadLine *lineAt(int index)
    {
        return dynamic_cast<const CadLine *>(shell->program().entityAt(index));
    }

    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    testing::ScriptedFileDialogs dialogs;
    std::unique_ptr<ProgramShell> shell;
    std::deque<std::function<bool()>> steps;
    // Dialogs the script does not expect are cancelled rather than left waiting.
    bool cancelDialogs = false;
};

// The first Escape ends the chain of lines and the tool asks for a new start; the second leaves
// the tool. The prompt is read between the two, once the tool is waiting again.
TEST_F(DrawingShellTest, TwoClicksDrawALineAndEscapeEndsTheTool)
{
    now([this] { pressTool(1); });
    clickAt(10, 10);
    clickAt(60, 30);
    escape();
    std::string promptAfterChain;
    whenLocating([&] { promptAfterChain = shell->window().frame().statusText(); });
    escape();
    play();
    ASSERT_EQ(shell->program().entityCount(), 1);
    const CadLine *line = lineAt(0);
    ASSERT_NE(line, nullptr);
    // Half a unit allows for clicks landing on whole pixels.
    EXPECT_NEAR(line->x1, 10, 0.5);
    EXPECT_NEAR(line->y1, 10, 0.5);
    EXPECT_NEAR(line->x2, 60, 0.5);
    EXPECT_NEAR(line->y2, 30, 0.5);
    EXPECT_EQ(promptAfterChain, "Locate the start of the line");
    EXPECT_EQ(shell->window().frame().statusText(), "Select command");
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    // Returning false passes the event on, so the widget still paints as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST_F(DrawingShellTest, EveryRepaintOfTheCanvasReachesTheScreenNotOnlyTheFirst)
{
    shell->window().show();
    PaintCounter counter;
    canvas()->installEventFilter(&counter);
    for (int repaint = 0; repaint < 3; ++repaint) {
        // Paints left over from show() or the previous round are used up before the counter is
        // cleared, so that only the refresh below is counted.
        QApplication::processEvents();
        counter.paints = 0;
        shell->simulationPane()->window().refresh();
        QApplication::processEvents();
        EXPECT_GE(counter.paints, 1) << "repaint " << repaint;
    }
    canvas()->removeEventFilter(&counter);
}

TEST_F(DrawingShellTest, FilletBetweenTwoLinesAndUndo)
{
    NcProgram &program = shell->program();
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{80, 0, 0}));
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{0, 50, 0}));
    now([this] {
        // Armed before the button is pressed, so the answer is ready when the dialog appears. OK
        // accepts the values the dialog opens with.
        testing::whenModalShown<QDialog>([](QDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Insert fillet");
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == "OK")
                    button->click();
        });
        pressTool(6);
    });
    // Both clicks fall one unit beside their line, so the tool has to pick the nearby entity.
    clickAt(40, 1);
    clickAt(1, 25);
    escape();
    play();
    ASSERT_EQ(program.entityCount(), 3);
    const auto *arc = dynamic_cast<const CadArc *>(program.entityAt(2));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->cx, 5, 1e-9);
    EXPECT_NEAR(arc->cy, 5, 1e-9);
    EXPECT_NEAR(lineAt(0)->x1, 5, 1e-9);
    EXPECT_NEAR(lineAt(1)->y1, 5, 1e-9);

    // The two trims and the arc are one step.
    shell->application().commands().run(command::kUndo);
    // Undo leaves the arc's slot readable but empty, and the line ends return to exactly 0.
    EXPECT_EQ(program.entityAt(2), nullptr);
    EXPECT_EQ(lineAt(0)->x1, 0);
    EXPECT_EQ(lineAt(1)->y1, 0);
}

// The line tool has its start but no end when the point tool is pressed. A single point as the
// only entity shows that the unfinished line left nothing behind.
TEST_F(DrawingShellTest, ASecondToolEndsTheFirst)
{
    now([this] { pressTool(1); });
    clickAt(10, 10);
    now([this] { pressTool(0); });
    std::string prompt;
    whenLocating([&] { prompt = shell->window().frame().statusText(); });
    clickAt(20, 20);
    escape();
    play();
    EXPECT_EQ(prompt, "Locate the position of the point");
    ASSERT_EQ(shell->program().entityCount(), 1);
    EXPECT_EQ(shell->program().entityAt(0)->kind(), kPointKind);
}

TEST_F(DrawingShellTest, AWizardButtonStartsItsWizard)
{
    NcProgram &program = shell->program();
    // Corners the clicks snap to.
    program.addEntity(std::make_unique<CadPoint>(0.0, 0.0, 0.0));
    program.addEntity(std::make_unique<CadPoint>(40.0, 30.0, 0.0));
    const QPoint pocket(11, 6 * 22 + 11);
    std::string caption;
    now([&] {
        testing::whenModalShown<QDialog>([&caption](QDialog *dialog) {
            caption = dialog->windowTitle().toStdString();
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == "OK")
                    button->click();
        });
        mouse(shell->wizardToolbar(), QEvent::MouseButtonPress, pocket, Qt::LeftButton);
        mouse(shell->wizardToolbar(), QEvent::MouseButtonRelease, pocket, Qt::LeftButton);
    });
    clickAt(0, 0);
    clickAt(40, 30);
    escape();
    play();
    EXPECT_EQ(caption, "Program pocket");
    ASSERT_EQ(program.lineCount(), 2);
    EXPECT_EQ(program.line(0), "N10     G00     X0.00   Y0.00   Z10.00");
    // Five fields of eight characters make up the 40 compared; the rest of the line is not
    // checked.
    EXPECT_EQ(program.line(1).substr(0, 40), "N20     G54     X40.00  Y30.00  Z-20.00 ");
    const Toolbar &wizards = shell->wizardToolbar()->toolbar();
    ASSERT_EQ(wizards.buttonCount(), 10);
    EXPECT_EQ(wizards.button(7).caption, "Drill     G73/G76/G81/G82/G83/G84/G85/G86/G89");
    EXPECT_EQ(wizards.button(7).hint, "Insert drilling gcodes");
}

TEST_F(DrawingShellTest, EveryButtonHasItsPicture)
{
    for (ToolbarWidget *bar : {shell->drawingToolbar(), shell->wizardToolbar()}) {
        Toolbar &toolbar = bar->toolbar();
        EXPECT_EQ(bar->size(), QSize(22, 22 * toolbar.buttonCount()));
        for (int i = 0; i < toolbar.buttonCount(); ++i) {
            std::optional<Raster> picture = bar->loadBitmap(toolbar.button(i).bitmap);
            ASSERT_TRUE(picture) << toolbar.button(i).bitmap;
            EXPECT_EQ(picture->width(), 22);
            EXPECT_EQ(picture->height(), 22);
            // Counts the pixels that are not white among 22 * 22 = 484, so a blank or nearly blank
            // picture fails even when its size is right.
            int drawn = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x)
                    drawn += picture->pixel(x, y) != kWhitePixel;
            EXPECT_GT(drawn, 20) << toolbar.button(i).bitmap;
        }
    }
    // The first bar covers x = 5 to 26, which leaves a gap of 10 pixels before the second at 37.
    EXPECT_EQ(shell->drawingToolbar()->pos(), QPoint(5, 4));
    EXPECT_EQ(shell->wizardToolbar()->pos(), QPoint(37, 4));
}

} // namespace
} // namespace ruvize
