/*
 * Drives the manual control window with synthetic mouse events sent straight to the pane and
 * checks what reaches the axes, the message boxes and the window's own lifetime. The fixture
 * builds a whole program shell around a DC servo machine and opens the window by its menu command.
 * The jog tests hold X+ until the axes have left the tap wait, then take the button away in some
 * manner and look at the jog level. The last test builds its own shell with boxes that block,
 * because time has to pass inside a button's action.
 */
#include "app/program_shell.h"
#include "machine/dc_servo_axes.h"
#include "qt/manual_control_pane.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/manual/manual_buttons.h"
#include "ui/shell/menu_table.h"
#include "ui/shell/system_colours.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace ruvize {
namespace {

using namespace manual;

// axes() in the fixture casts to DcServoAxes, so the axes named here have to be of that type.
constexpr const char *kDcMill = "Standard DC control,RX20 Axes,RX20 Spindle,Standard pendant,"
                                "Standard stepper control turret,Standard M codes";

void mouse(QWidget *target, QEvent::Type type, int button, Qt::MouseButton which = Qt::LeftButton)
{
    // Aims at the middle of the button's picture, so the hit does not depend on how its edges are
    // treated.
    const QPointF at(kButtons[button].left + kPictureWidth / 2,
                     kButtons[button].top + kPictureHeight / 2);
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : which;
    QMouseEvent event(type, at, target->mapToGlobal(at), which, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void runEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The 10 bounds one call to about 10 ms, so the clock is read again soon even while events
    // keep coming.
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the event loop until done() holds, for at most five seconds: the window's 100 ms timer
// ticks as the machine allows (slowly under valgrind), so the tests wait for what they look at.
void runEventsUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    // done() is asked before any event is handled, so a condition that already holds costs no
    // turn. A timeout returns silently; the caller has to assert the condition itself.
    while (!done() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ManualControlPaneTest : public ::testing::Test {
protected:
    ManualControlPaneTest()
    {
        // Tests here close windows; the last one closing must not ask the shared application to
        // quit.
        QApplication::setQuitOnLastWindowClosed(false);
        shell =
            std::make_unique<ProgramShell>(&messages, &dialogs, dir.path(), dir.path().string());
        // The machine is configured before the shell starts, and the window is opened only after
        // that, so it finds the DC axes in place.
        shell->machine().configure(splitSelection(kDcMill));
        shell->start();
        shell->window().action(command::kManual)->trigger();
        pane = shell->manualPane();
    }
    // The shell was given the addresses of the boxes and dialogs, so it ends while they still
    // exist.
    ~ManualControlPaneTest() override { shell.reset(); }
    DcServoAxes &axes()
    {
        // The cast to a reference throws std::bad_cast if the selection gave other axes, so a
        // wrong setup cannot go unnoticed.
        return dynamic_cast<DcServoAxes &>(shell->machine().components().axes());
    }
    // Holds X+ past the tap time so the jog runs.
    void holdXPlus()
    {
        mouse(pane, QEvent::MouseButtonPress, kXPlus);
        // The start time falls to 0 once the tap wait is over; if that takes too long, the asserts
        // below report it.
        runEventsUntil([this] { return axes().jogStartTime == 0; });
        ASSERT_EQ(axes().jogLevel[0], 2);
        ASSERT_EQ(axes().jogStartTime, 0) << "the jog is running, not waiting for a tap";
    }

    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    testing::ScriptedFileDialogs dialogs;
    std::unique_ptr<ProgramShell> shell;
    // Becomes null by itself when the pane is deleted, which is what the closing tests look for.
    QPointer<ManualControlPane> pane;
};

TEST_F(ManualControlPaneTest, OpensOnceWithItsPicturesAndReadouts)
{
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->size(), QSize(460, 370));
    auto *frame = qobject_cast<QMdiSubWindow *>(pane->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Mill Manual Control");
    // A second call of the command must keep the pane that is already open.
    shell->window().action(command::kManual)->trigger();
    EXPECT_EQ(shell->manualPane(), pane.data());
    runEventsFor(250);
    // The X+ picture came from the resources: it has ink where a plain button has none.
    const QImage shown = pane->qtCanvas().image();
    int ink = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            ink += shown.pixel(kButtons[kXPlus].left + x, kButtons[kXPlus].top + y) !=
                   QColor(192, 192, 192).rgb();
    EXPECT_GT(ink, 40);
}

TEST_F(ManualControlPaneTest, ATapMovesTheHoldByOneHundredth)
{
    const double before = axes().holdPosition[0];
    // No event loop turn lies between press and release, so the release comes within the tap time.
    mouse(pane, QEvent::MouseButtonPress, kXPlus);
    mouse(pane, QEvent::MouseButtonRelease, kXPlus);
    EXPECT_NEAR(axes().holdPosition[0], before + 0.01, 1e-9);
}

TEST_F(ManualControlPaneTest, AHeldJogStopsWhenAnotherWindowIsActivated)
{
    holdXPlus();
    shell->openEditor();
    auto *editorFrame = shell->window().canvasArea().subWindowList().front();
    shell->window().canvasArea().setActiveSubWindow(editorFrame);
    // The first window in the list need not be the editor, so the others are activated in turn;
    // whichever came first, the pane has lost the activation by the end.
    for (QMdiSubWindow *w : shell->window().canvasArea().subWindowList())
        if (w->widget() != pane)
            shell->window().canvasArea().setActiveSubWindow(w);
    EXPECT_EQ(axes().jogLevel[0], 0);
}

TEST_F(ManualControlPaneTest, AHeldJogStopsWhenTheMouseIsTakenOrAnotherButtonPressed)
{
    holdXPlus();
    QWidget thief;
    thief.show();
    thief.grabMouse();
    // Longer than two ticks of the 100 ms timer, so the pane has time to notice that the mouse is
    // grabbed elsewhere.
    runEventsFor(250);
    thief.releaseMouse();
    EXPECT_EQ(axes().jogLevel[0], 0);

    holdXPlus();
    mouse(pane, QEvent::MouseButtonPress, kXPlus, Qt::RightButton);
    EXPECT_EQ(axes().jogLevel[0], 0);
}

TEST_F(ManualControlPaneTest, AHeldJogStopsWhenTheWindowClosesOrARunStarts)
{
    holdXPlus();
    shell->run(RunMode::Simulate);
    EXPECT_EQ(axes().jogLevel[0], 0);

    holdXPlus();
    pane->parentWidget()->close();
    // The deletion is deferred to the event loop; it is carried out here so that the guarded
    // pointer can be checked at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pane);
    EXPECT_EQ(axes().jogLevel[0], 0);
}

TEST_F(ManualControlPaneTest, AFaultAnsweredWithCancelClosesTheWindow)
{
    mouse(pane, QEvent::MouseButtonPress, kFirstTool);
    mouse(pane, QEvent::MouseButtonRelease, kFirstTool);
    // Queued before the loop turns, so the answer is ready for a box raised while events are
    // handled.
    messages.answerNext(MessageAnswer::Cancel);
    // Waits for the box and for the end of the pane, since the window closes only after the
    // answer.
    runEventsUntil([this] { return !messages.shown().empty() && !pane; });
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].text, "The machine has not been homed.");
    EXPECT_EQ(messages.shown()[0].caption, "Manual Control");
    EXPECT_FALSE(pane);
    EXPECT_EQ(shell->manualPane(), nullptr);
}

// Boxes that hold the window as long as homing or a tool change would.
class SlowBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const std::string &text, const std::string &, MessageIcon,
                       MessageButtons) override
    {
        shown.push_back(text);
        // Sleeps on the calling thread, so no event is handled until the box returns.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return MessageAnswer::Ok;
    }
    std::vector<std::string> shown;
};

// Stamps the events with the time the operator is meant to have clicked, apart from when they are
// delivered: 2000 gives a press at 2000 and a release at 2010.
void click(QWidget *target, int button, quint64 timestamp)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF at(kButtons[button].left + kPictureWidth / 2,
                         kButtons[button].top + kPictureHeight / 2);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
        timestamp += 10;
    }
}

// A click made while a button's action held the window reaches it only afterwards; it is
// dropped instead of starting a tool change nobody sees coming.
TEST(ManualControlBusy, ClicksMadeWhileAnActionHeldTheWindowAreDropped)
{
    QApplication::setQuitOnLastWindowClosed(false);
    testing::TempDir dir;
    SlowBoxes boxes;
    testing::ScriptedFileDialogs dialogs;
    ProgramShell shell(&boxes, &dialogs, dir.path(), dir.path().string());
    shell.machine().configure(splitSelection("None,None,None,None,Manual,None"));
    shell.start();
    shell.window().action(command::kManual)->trigger();
    ManualControlPane *pane = shell.manualPane();
    ASSERT_NE(pane, nullptr);
    click(pane, kHome, 1000);
    click(pane, kFirstTool + 1, 2000); // "Please insert tool 2" holds the window 300 ms
    ASSERT_EQ(boxes.shown, std::vector<std::string>{"Please insert tool 2"});
    // The action began at about 2010 and held the window 300 ms, so until about 2310: 2100 falls
    // inside that span, 2600 after it.
    click(pane, kFirstTool + 2, 2100); // made meanwhile
    EXPECT_EQ(boxes.shown.size(), 1u);
    click(pane, kFirstTool + 3, 2600); // made afterwards
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1], "Please insert tool 4");
}

} // namespace
} // namespace ruvize
