/*
 * Runs the whole program shell on Qt with scripted message boxes and file dialogs, and checks what
 * an operator would see: titles, menus, prompts, program lines and stored settings. Input arrives
 * as key and mouse events sent to a chosen widget, or by triggering menu actions, and is handled
 * before the call returns. Scripted answers therefore have to be queued before the step that asks
 * for them. Where a run or a modal dialog holds the test in a nested loop, a timer set beforehand
 * acts from inside it.
 */
#include "app/program_shell.h"
#include "machine/sim/simulated_board.h"
#include "modal_driver.h"
#include "qt/help_viewer.h"
#include "qt/program_icon.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/shell/system_colours.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::ScriptedFileDialogs;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

// Delivers press and release directly to the target, whatever has the focus. Function keys go
// without text; a key that should type a character needs its text passed along.
void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void typeText(QWidget *target, const QString &text)
{
    for (QChar ch : text) {
        // For letters and digits Qt's key code is the code of the capital character, so g is sent
        // as the G key with the text "g". No Shift is reported, which is why the bracket test
        // calls sendKey itself.
        int key = ch.toUpper().unicode();
        sendKey(target, key, Qt::NoModifier, QString(ch));
    }
}

// The position is in the target's own coordinates. The press reports its button as held and the
// release reports none, as Qt does for a real click.
void click(QWidget *target, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, modifiers);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(target, &release);
}

// Returns a copy, so a list taken before a run can be compared with the program after it. An empty
// program gives an empty list.
std::vector<std::string> lines(const NcProgram &program)
{
    std::vector<std::string> all;
    for (int i = 0; i < program.lineCount(); ++i)
        all.push_back(program.line(i));
    return all;
}

class ProgramShellTest : public ::testing::Test {
protected:
    ProgramShellTest()
    {
        // Closing the main window ends the program; in this suite it must not end the
        // event loops of the tests that follow.
        QApplication::setQuitOnLastWindowClosed(false);
        // The settings of these tests live in their own directory.
        shell =
            std::make_unique<ProgramShell>(&messages, &dialogs, dir.path(), dir.path().string());
    }
    // The shell holds the addresses of the boxes and dialogs, so it is ended before they are.
    ~ProgramShellTest() override { shell.reset(); }
    // Kept apart from the constructor so that a test can write settings first, as the placement
    // tests do. The turn of the event loop lets the windows take their sizes.
    void start()
    {
        shell->start();
        QApplication::processEvents();
    }
    const Settings &settings() const { return shell->application().settings(); }
    // Gives the texts as the actions store them, with the & of the mnemonic and the shortcut
    // behind a tab. A menu that is not found gives an empty list.
    QStringList menuTexts(const QString &menu)
    {
        QStringList texts;
        for (QAction *top : shell->window().menuBar()->actions()) {
            if (top->text() != menu)
                continue;
            for (QAction *item : top->menu()->actions())
                texts << item->text();
        }
        return texts;
    }
    // Needs an open editor: the pane is dereferenced without a check.
    QWidget *editorClient() { return &shell->editorPane()->client(); }
    // Returns the first frame with that exact title, or null, which the tests use to tell whether
    // a window is there.
    QMdiSubWindow *frameTitled(const QString &title)
    {
        for (QMdiSubWindow *frame : shell->window().canvasArea().subWindowList())
            if (frame->windowTitle() == title)
                return frame;
        return nullptr;
    }

    TempDir dir;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<ProgramShell> shell;
};

TEST_F(ProgramShellTest, StartsUntitledWithMenusEditorAndPrompt)
{
    start();
    EXPECT_EQ(shell->window().windowTitle(), "RU Vize - Untitled");
    EXPECT_EQ(menuTexts("&File"),
              (QStringList{"&New\tCtrl+N", "&Open\tCtrl+O", "&Save\tCtrl+S", "Save &As...",
                           "&Import", "&Print\tCtrl+P", "E&xit"}));
    EXPECT_EQ(menuTexts("&Edit"),
              (QStringList{"&Undo", "&Redo", "&Cut", "&Copy", "&Paste", "&Select all",
                           "&Find...\tCtrl+F", "Find &next\tF3"}));
    ASSERT_NE(shell->editorPane(), nullptr);
    EXPECT_EQ(shell->window().frame().statusText(), "Select command");
    QMdiSubWindow *editor = frameTitled("G Code editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(editor->height(), 150);
    const MainWindowLayout layout = shell->window().frame().layout();
    // The canvas area starts at x = 66 and is 67 narrower than the main window; the editor fills
    // its whole width.
    EXPECT_EQ(editor->width(), layout.width - 67);
    QMdiSubWindow *simulation = frameTitled("Simulation");
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(simulation->geometry().topLeft(), QPoint(0, 150));
    // The canvas area is the layout height less the status line and 2; taking off the editor's 150
    // as well gives the 152.
    EXPECT_EQ(simulation->height(), layout.height - layout.statusHeight - 152);
    EXPECT_EQ(shell->window().canvasArea().geometry(),
              QRect(66, 1, layout.width - 67, layout.height - layout.statusHeight - 2));
}

TEST_F(ProgramShellTest, WindowsShowTheProgramsIconOnAButtonFaceCanvas)
{
    start();
    // QIcon has no comparison of its own, so the icons are rendered at 16 pixels and compared as
    // images.
    const QImage icon = programIcon().pixmap(16).toImage();
    EXPECT_EQ(shell->window().windowIcon().pixmap(16).toImage(), icon);
    for (const QString &title : {QString("G Code editor"), QString("Simulation")}) {
        ASSERT_NE(frameTitled(title), nullptr);
        EXPECT_EQ(frameTitled(title)->windowIcon().pixmap(16).toImage(), icon)
            << title.toStdString();
    }
    EXPECT_EQ(shell->window().canvasArea().background().color(), QColor::fromRgb(kButtonFace));
}

TEST_F(ProgramShellTest, KeysReachTheEditorWhateverHasTheFocus)
{
    start();
    typeText(editorClient(), "g01");
    // Keys sent to the main window's own client go to the editor as well.
    typeText(&shell->window().client(), "x");
    // Letters become capitals, and the second word starts at column 8: three characters of G01,
    // then five blanks.
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01     X"}));
    EXPECT_TRUE(shell->program().changed());
    // A Ctrl+letter that is no accelerator types nothing.
    sendKey(editorClient(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01     X"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ProgramShellTest, TheShortcutsTheFileMenuPrintsRunTheirCommands)
{
    start();
    typeText(editorClient(), "g01");
    // Ctrl+S of an untitled program asks for a name.
    dialogs.chooseNext(dir.file("part.ncm"));
    sendKey(editorClient(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(shell->window().windowTitle(), "RU Vize - part.ncm");
    // Ctrl+N empties it (saved: no question).
    sendKey(editorClient(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shell->program().lineCount(), 0);
    EXPECT_EQ(shell->window().windowTitle(), "RU Vize - Untitled");
    // Ctrl+O opens a file.
    dialogs.chooseNext(dir.file("part.ncm"));
    sendKey(editorClient(), Qt::Key_O, Qt::ControlModifier);
    // Two requests in all: one for the save and one for this open, so the New between them asked
    // for no file.
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ProgramShellTest, ShiftedBracketsAndUndoAccelerator)
{
    start();
    // Sent as a keyboard delivers it, with Shift held and the bracket as text, so that Shift must
    // not keep the character from being typed.
    sendKey(editorClient(), Qt::Key_ParenLeft, Qt::ShiftModifier, "(");
    typeText(editorClient(), "a");
    sendKey(editorClient(), Qt::Key_ParenRight, Qt::ShiftModifier, ")");
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"(A)"}));
    sendKey(editorClient(), Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back one typed character, not the whole comment.
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"(A"}));
    sendKey(editorClient(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"(A)"}));
}

TEST_F(ProgramShellTest, MouseSelectsAndEditMenuCopies)
{
    start();
    typeText(editorClient(), "g01");
    sendKey(editorClient(), Qt::Key_Return);
    typeText(editorClient(), "m02");
    EditorWindow &editor = shell->editorPane()->editor();
    const int cw = editor.charWidth();
    const int lh = editor.lineHeight();
    click(editorClient(), QPoint(1 + cw / 2, 1 + lh / 2));
    EXPECT_EQ(editor.caret(), (TextPosition{0, 0}));
    click(editorClient(), QPoint(1 + 2 * cw + cw / 2, 1 + lh + lh / 2), Qt::LeftButton,
          Qt::ShiftModifier);
    EXPECT_EQ(editor.anchor(), (TextPosition{0, 0}));
    EXPECT_EQ(editor.caret(), (TextPosition{1, 2}));
    shell->window().action(command::kCopy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "G01\nM0");
}

// Caret, selection and mouse count columns in whole character widths; the text must advance
// by exactly that width, or on a long line a click lands columns away from the character
// under the mouse.
TEST_F(ProgramShellTest, TheTextOfALongLineStandsInTheColumnsTheMouseAndCaretUse)
{
    start();
    // The first start opens maximized, so the window is restored before it is given a size.
    shell->window().showNormal();
    shell->window().setGeometry(0, 0, 1300, 700);
    frameTitled("G Code editor")->resize(1200, 150);
    QApplication::processEvents();
    // 119 cells with an H in the first, the middle and the last. An error in the advance adds up
    // along the line, so it shows most at column 118.
    std::string line(119, ' ');
    const int columns[] = {0, 59, 118};
    for (const int column : columns)
        line[column] = 'H';
    shell->program().appendLine(line);
    EditorWindow &editor = shell->editorPane()->editor();
    // The caret bar stands on another line, out of the way.
    editor.setCaret(3, 0);
    // The line was put into the program directly and not typed, so the editor is asked to redraw
    // before its picture is read.
    editor.refresh();
    const int cw = editor.charWidth();
    const int lh = editor.lineHeight();
    // The whole line has to fit, one pixel of margin and 119 cells, or the last H could not be
    // looked at.
    ASSERT_GE(editor.width(), 1 + 119 * cw);
    const Raster &picture = shell->editorPane()->client().canvas().raster();
    for (const int column : columns) {
        // Every black pixel near the column belongs to its own cell.
        int inside = 0;
        int outside = 0;
        // Scans the H's own cell and three cells to either side. For column 0 the cells to the
        // left have negative x and are skipped.
        for (int y = 1; y < 1 + lh; ++y)
            for (int x = 1 + (column - 3) * cw; x < 1 + (column + 4) * cw; ++x) {
                if (x < 0 || picture.pixel(x, y) != kBlackPixel)
                    continue;
                const bool own = x >= 1 + column * cw && x < 1 + (column + 1) * cw;
                (own ? inside : outside) += 1;
            }
        // Some ink inside is asked for as well, since a blank line would also have nothing
        // outside.
        EXPECT_GT(inside, 5) << "column " << column;
        EXPECT_EQ(outside, 0) << "column " << column;
    }
    click(editorClient(), QPoint(1 + 118 * cw + cw / 2, 1 + lh / 2));
    EXPECT_EQ(editor.caret(), (TextPosition{0, 118}));
}

TEST_F(ProgramShellTest, EscapeAndRightButtonRequestAStopFromAnyWindow)
{
    start();
    Application &app = shell->application();
    sendKey(&shell->window().canvasArea(), Qt::Key_Escape);
    EXPECT_TRUE(app.stopRequested());
    // Clears the request made by Escape, so that the next check can be met only by the right
    // button.
    app.clearStop();
    click(&shell->window().client(), QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(app.stopRequested());
}

TEST_F(ProgramShellTest, ClosedEditorTakesNoKeysAndViewMenuReopensIt)
{
    start();
    frameTitled("G Code editor")->close();
    // A closed frame is deleted by a deferred event; handling it here lets the checks below see
    // the state after the deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->editorPane(), nullptr);
    EXPECT_EQ(shell->application().editor(), nullptr);
    // With no editor open, a key and an editing command must both pass without changing the
    // program.
    typeText(&shell->window().client(), "g");
    shell->window().action(command::kSelectAll)->trigger();
    EXPECT_EQ(shell->program().lineCount(), 0);
    shell->window().action(command::kEditor)->trigger();
    ASSERT_NE(shell->editorPane(), nullptr);
    // The editor is already open, so this second call adds no frame: the two counted are the
    // editor and the simulation.
    shell->window().action(command::kEditor)->trigger();
    EXPECT_EQ(shell->window().canvasArea().subWindowList().size(), 2);
    typeText(editorClient(), "g");
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G"}));
}

// What the menu has no use for it hands to the menu bar, whose parent is the main window: none
// of it may reach the program.
TEST_F(ProgramShellTest, AnOpenMenuTakesTheKeys)
{
    start();
    typeText(editorClient(), "g01");
    QMenuBar *bar = shell->window().menuBar();
    QAction *view = nullptr;
    for (QAction *top : bar->actions())
        if (top->text() == "&View")
            view = top;
    ASSERT_NE(view, nullptr);
    // Opens the menu without entering a nested loop, so the test goes on while the menu is up.
    bar->setActiveAction(view); // as a click on it opens it
    QMenu *menu = view->menu();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    typeText(menu, "z7");
    // If it reached the editor, this would take the 1 off G01, so a leak shows in the lines even
    // though no character is added.
    sendKey(menu, Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01"}));
    EXPECT_TRUE(menu->isVisible());
    // Escape closes the menu and asks for no stop.
    sendKey(menu, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(shell->application().stopRequested());
    // Once the menu is closed, typing reaches the program again.
    typeText(editorClient(), "x");
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01     X"}));
}

TEST_F(ProgramShellTest, ExitWithChangesAskedCancelStaysOpen)
{
    start();
    typeText(editorClient(), "g01");
    messages.answerNext(MessageAnswer::Cancel);
    // close() returns false when the window refuses the close event, which is how Cancel shows
    // here.
    EXPECT_FALSE(shell->window().close());
    EXPECT_TRUE(shell->window().isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "The current NC Program has been changed.\nDo you want to save the changes?");
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01"}));
    EXPECT_TRUE(shell->program().changed());
}

TEST_F(ProgramShellTest, ExitAnsweredNoEndsWithoutSaving)
{
    start();
    typeText(editorClient(), "g01");
    messages.answerNext(MessageAnswer::No);
    shell->window().action(command::kExit)->trigger();
    EXPECT_FALSE(shell->window().isVisible());
    // After a No the window goes without asking for a file name, although the program has no name
    // yet.
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(ProgramShellTest, ExitAnsweredYesWithCancelledSaveStaysOpen)
{
    start();
    typeText(editorClient(), "g01");
    messages.answerNext(MessageAnswer::Yes);
    dialogs.chooseNext("");
    // The operator chose to save but gave no file, so the close is called off and the changes stay
    // in the editor.
    EXPECT_FALSE(shell->window().close());
    EXPECT_TRUE(shell->window().isVisible());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, "Select the RU Vize program name to save as.");
}

TEST_F(ProgramShellTest, SaveAsShowsTheFileTitle)
{
    start();
    typeText(editorClient(), "g01");
    dialogs.chooseNext(dir.file("part.ncm"));
    shell->window().action(command::kSaveAs)->trigger();
    EXPECT_EQ(shell->window().windowTitle(), "RU Vize - part.ncm");
    // A saved program counts as unchanged, so the New below can empty it without a question.
    EXPECT_FALSE(shell->program().changed());
    // New clears the lines and the title.
    shell->window().action(command::kNew)->trigger();
    EXPECT_EQ(shell->window().windowTitle(), "RU Vize - Untitled");
    EXPECT_EQ(shell->program().lineCount(), 0);
    // Open brings it back into the editor.
    dialogs.chooseNext(dir.file("part.ncm"));
    shell->window().action(command::kOpen)->trigger();
    EXPECT_EQ(shell->window().windowTitle(), "RU Vize - part.ncm");
    EXPECT_EQ(lines(shell->program()), (std::vector<std::string>{"G01"}));
}

TEST_F(ProgramShellTest, NewAndOpenStartTheEditorAtTheTopWithoutASelection)
{
    start();
    // Far more lines than an editor 150 pixels high can show, so there is something to scroll.
    for (int i = 0; i < 60; ++i)
        shell->program().appendLine("G01");
    dialogs.chooseNext(dir.file("long.ncm"));
    shell->window().action(command::kSaveAs)->trigger();
    EditorPane *pane = shell->editorPane();
    // Open comes first because New leaves the program empty, with nothing for a second pass to
    // scroll or select.
    for (const int command : {command::kOpen, command::kNew}) {
        pane->scrollBar().triggerAction(QAbstractSlider::SliderToMaximum);
        shell->window().action(command::kSelectAll)->trigger();
        // Makes sure that the view really left the top; otherwise the zeros expected below would
        // prove nothing.
        ASSERT_GT(pane->editor().topLine(), 0);
        dialogs.chooseNext(dir.file("long.ncm"));
        shell->window().action(command)->trigger();
        EXPECT_EQ(pane->editor().topLine(), 0) << command;
        EXPECT_EQ(pane->editor().anchor(), (TextPosition{0, 0})) << command;
        EXPECT_EQ(pane->editor().caret(), (TextPosition{0, 0})) << command;
        EXPECT_EQ(pane->scrollBar().value(), 0) << command;
    }
}

TEST_F(ProgramShellTest, TheNextCommandStartsFromTheIdlePrompt)
{
    start();
    // A line of 119 characters is full: the 2 typed behind it is refused and leaves the
    // line-too-long prompt standing, which the command then has to replace.
    const std::string full(119, '1');
    for (const int command : {command::kNew, command::kSimulate}) {
        shell->program().appendLine(full);
        shell->editorPane()->editor().setCaret(0, 119);
        typeText(editorClient(), "2");
        ASSERT_EQ(shell->window().frame().statusText(), EditorWindow::kLineTooLong);
        messages.answerNext(MessageAnswer::No);
        shell->window().action(command)->trigger();
        EXPECT_EQ(shell->window().frame().statusText(), "Select command") << command;
        shell->window().action(command::kNew)->trigger();
    }
    // A drawing command that waits keeps its own prompt while a menu command runs.
    shell->application().postCommand([this] {
        shell->application().showPrompt("Pick a point");
        shell->window().action(command::kSelectAll)->trigger();
        EXPECT_EQ(shell->window().frame().statusText(), "Pick a point");
    });
    // The posted command runs here and not when it was posted, so the expectation inside it is
    // checked during this call.
    shell->application().runPendingCommand();
}

// The stored position is the frame's: a window stored at 0, 0 has its title bar on the
// screen, and a move of the frame is stored as it is.
TEST_F(ProgramShellTest, PlacementIsStoredAndRestored)
{
    // Left, top, width, height and a state, 1 for normal and 3 for maximized. Written before
    // start(), which applies it.
    settings().writeSettingText("WindowPlacement", "Main", "100,50,700,500,1");
    start();
    ProgramWindow &window = shell->window();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(100, 50));
    // The position is taken from the frame, but the size is that of the window without its frame.
    EXPECT_EQ(window.size(), QSize(700, 500));
    window.move(120, 60);
    window.resize(720, 520);
    QApplication::processEvents();
    EXPECT_EQ(settings().readSettingText("WindowPlacement", "Main", ""), "120,60,720,520,1");
    // Maximized, the restored frame is kept; restored again, it stands there.
    window.showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(settings().readSettingText("WindowPlacement", "Main", ""), "120,60,720,520,3");
    window.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(120, 60));
}

TEST_F(ProgramShellTest, TheFirstStartRestoresWithTheTitleBarOnTheScreen)
{
    start();
    ASSERT_TRUE(shell->window().isMaximized());
    shell->window().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(shell->window().frameGeometry().topLeft(), QPoint(0, 0));
    // Nothing was stored beforehand, so 640 by 480 is the size that the program itself starts
    // from.
    EXPECT_EQ(settings().readSettingText("WindowPlacement", "Main", ""), "0,0,640,480,1");
}

TEST_F(ProgramShellTest, AWindowStoredOffTheScreensComesBackOnThePrimaryOne)
{
    // A window 700 by 500 placed there ends at -2300, -1500, well off the screen.
    settings().writeSettingText("WindowPlacement", "Main", "-3000,-2000,700,500,1");
    start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the position is replaced, by the corner of the area left free by panels; the stored
    // size is kept.
    EXPECT_EQ(shell->window().pos(), screen.topLeft());
    EXPECT_EQ(shell->window().size(), QSize(700, 500));
}

// A window manager may size the main window only after the start laid out its windows.
TEST_F(ProgramShellTest, TheStartLayoutFollowsTheSizeTheMainWindowGetsUntilTheOperatorActs)
{
    settings().writeSettingText("WindowPlacement", "Main", "0,0,640,480,1");
    start();
    // No key or mouse button has come yet, so this resize still belongs to the start and the
    // windows inside follow it.
    shell->window().resize(1100, 850);
    QApplication::processEvents();
    const MainWindowLayout layout = shell->window().frame().layout();
    ASSERT_EQ(layout.width, 1100);
    QMdiSubWindow *editor = frameTitled("G Code editor");
    QMdiSubWindow *simulation = frameTitled("Simulation");
    // 1100 - 67 makes the editor 1033 wide; its height stays at 150 however tall the main window
    // gets.
    EXPECT_EQ(editor->geometry(), QRect(0, 0, 1100 - 67, 150));
    EXPECT_EQ(simulation->geometry(),
              QRect(0, 150, 1100 - 67, layout.height - layout.statusHeight - 152));
    // The picture is the fit of a window made at that size: the stock's near corner stands a
    // fifth of the stock's extent in from the edge of the limiting axis.
    const SimulationWindow &view = shell->simulationPane()->window();
    EXPECT_EQ(view.width(), shell->simulationPane()->width());
    // The lower edge lies a fifth of the stock's width below its corner: a width of 100 with the
    // origin at 0 would give -20.
    EXPECT_DOUBLE_EQ(view.view().rect().ymin, -0.2 * shell->program().header().stockWidth -
                                                  shell->program().header().originY);

    // One key counts as the operator acting. From then on a resize leaves the frames alone, so the
    // editor keeps its width of 1033.
    typeText(editorClient(), "g");
    shell->window().resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(editor->geometry(), QRect(0, 0, 1100 - 67, 150));
}

TEST_F(ProgramShellTest, OneSimulationWindowAtATime)
{
    start();
    SimulationPane *first = shell->simulationPane();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->window().kind(), ViewKind::Top);
    // Another view is asked for while a simulation window is open: the existing pane stays and no
    // second one appears.
    shell->window().action(command::kSimulationIso)->trigger();
    EXPECT_EQ(shell->simulationPane(), first);
    frameTitled("Simulation")->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The application must let go of the canvas along with the window, or later drawing would go
    // to a deleted object.
    EXPECT_EQ(shell->application().documentViews().windows().canvas, nullptr);
    shell->window().action(command::kSimulationIso)->trigger();
    ASSERT_NE(shell->simulationPane(), nullptr);
    EXPECT_EQ(shell->simulationPane()->window().kind(), ViewKind::Isometric);
    // The status panel belongs to the new window, so the reference kept by the application has to
    // be renewed with it.
    EXPECT_EQ(shell->application().documentViews().windows().statusPanel,
              &shell->simulationPane()->window().statusPanel());
}

TEST_F(ProgramShellTest, F9SimulatesAndTheRunEndsOnTheLineAfterTheLastBlock)
{
    start();
    typeText(editorClient(), "n10m02");
    sendKey(editorClient(), Qt::Key_Return);
    typeText(editorClient(), "n20g01");
    sendKey(editorClient(), Qt::Key_F9);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "M02 PROGRAM END");
    EXPECT_EQ(messages.shown()[0].caption, "Run");
    EXPECT_EQ(shell->editorPane()->editor().currentLine(), 1);
    EXPECT_FALSE(shell->router().running());
}

TEST_F(ProgramShellTest, AToolThatIsNotDefinedOpensTheToolsDialogDuringARun)
{
    start();
    for (const char *line : {"n5g50x100y100z100", "n10t3m06", "n20m02"}) {
        typeText(editorClient(), line);
        sendKey(editorClient(), Qt::Key_Return);
    }
    QString caption;
    // Set up before the run, because run() does not return while the dialog is open. The action
    // notes the caption and rejects the dialog, which ends its loop and lets the run go on.
    testing::whenModalShown<QDialog>([&caption](QDialog *dialog) {
        caption = dialog->windowTitle();
        dialog->reject();
    });
    shell->run(RunMode::Simulate);
    EXPECT_EQ(caption, "Tools");
    ASSERT_FALSE(messages.shown().empty());
}

TEST_F(ProgramShellTest, TheSimulationWindowStaysOpenWhileARunDrawsInIt)
{
    start();
    // Cutting moves at a feed of 50 keep the run busy, so that the timer below fires while it is
    // still drawing.
    for (const char *line : {"n5g50x0y0z20", "n10g01x-40y0f50", "n20x-40y-40", "n30m02"}) {
        typeText(editorClient(), line);
        sendKey(editorClient(), Qt::Key_Return);
    }
    // Starts as true, so the test also fails if the timer did not fire during the run.
    bool closed = true;
    QTimer::singleShot(50, qApp, [this, &closed] {
        auto *frame = qobject_cast<QMdiSubWindow *>(shell->simulationPane()->parentWidget());
        closed = frame && frame->close();
        // The close was tried first, while the run was on; Escape then ends the run so that run()
        // returns.
        sendKey(&shell->window().client(), Qt::Key_Escape);
    });
    shell->run(RunMode::Simulate);
    EXPECT_FALSE(closed);
    ASSERT_NE(shell->simulationPane(), nullptr);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back().text, "Program stopped by user");
}

TEST_F(ProgramShellTest, EscapeDuringARunStopsItAndOtherKeysAreSwallowed)
{
    start();
    for (const char *line :
         {"n5g50x0y0z20", "n10g01x-40y0f50", "n20x-40y-40", "n30x0y-40", "n40x0y0", "n50m02"}) {
        typeText(editorClient(), line);
        sendKey(editorClient(), Qt::Key_Return);
    }
    // Taken before the run, so an x that got through to the editor would show as a difference.
    const std::vector<std::string> before = lines(shell->program());
    QWidget *target = &shell->window().client();
    QTimer::singleShot(100, qApp, [target] {
        // The x goes ahead of Escape, so it arrives while the run is still going and not after it
        // has stopped.
        typeText(target, "x");
        sendKey(target, Qt::Key_Escape);
    });
    shell->window().action(command::kSimulate)->trigger();
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back().text, "Program stopped by user");
    EXPECT_EQ(lines(shell->program()), before);
}

TEST_F(ProgramShellTest, F12WorksTheSimulatedBoardsEmergencyStop)
{
    start();
    SimulatedBoard *board = shell->simulatedBoard();
    ASSERT_NE(board, nullptr);
    auto prompt = [this] { return shell->application().mainWindow()->statusText(); };
    shell->window().action(command::kManual)->trigger();
    QApplication::processEvents();
    sendKey(&shell->window().client(), Qt::Key_F12);
    EXPECT_TRUE(board->emergencyStopOpen());
    EXPECT_EQ(prompt(), ProgramShell::kSimulatedStopPressed);
    // The machine sees it as the real chain: the manual window reports it at its next tick.
    EXPECT_EQ(board->readByte(0x344) & 0x01, 0x01);
    // The same key works as a switch: the second press closes the chain again, this time sent to
    // the editor instead of the main window.
    sendKey(editorClient(), Qt::Key_F12);
    EXPECT_FALSE(board->emergencyStopOpen());
    EXPECT_EQ(prompt(), ProgramShell::kSimulatedStopReleased);
    // Also over a window of its own, as the fault box the stop raises is.
    QWidget box;
    box.show();
    // The third press opens the chain once more, sent to a top-level widget that is not a child of
    // the main window.
    sendKey(&box, Qt::Key_F12);
    EXPECT_TRUE(board->emergencyStopOpen());
}

TEST_F(ProgramShellTest, F1OpensTheManualAndF10RunsMachineOnly)
{
    start();
    sendKey(editorClient(), Qt::Key_F1);
    bool helpShown = false;
    // The help viewer is a window of its own, so it is searched for among the top-level widgets.
    // It is closed again to keep it out of later tests.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<HelpViewer *>(widget); viewer && viewer->isVisible()) {
            helpShown = true;
            viewer->close();
        }
    EXPECT_TRUE(helpShown);
    sendKey(editorClient(), Qt::Key_F10);
    // The program is empty, so the run ends at once with a single box; its caption shows that F10
    // started a run, and the empty program that it typed nothing.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Run");
    EXPECT_EQ(lines(shell->program()), std::vector<std::string>{});
}

TEST_F(ProgramShellTest, TheScrollBarMovesTheEditorsTopLine)
{
    start();
    for (int i = 0; i < 60; ++i)
        shell->program().appendLine("G01");
    EditorPane *pane = shell->editorPane();
    pane->editor().refresh();
    pane->scrollBar().triggerAction(QAbstractSlider::SliderToMaximum);
    const int bottom = pane->editor().topLine();
    EXPECT_EQ(bottom, 60 - pane->editor().visibleLines());
    // The bar counts in thousandths of the way down, in whole numbers. With 7 rows of 18 pixels
    // and 7 visible lines, the top line is 53 and the value 1000 * 53 / 53 = 1000.
    EXPECT_EQ(pane->scrollBar().value(), 1000 * bottom / (60 - pane->editor().height() / 18));
    // One step of the bar moves the text by one line, although a step in thousandths would be much
    // smaller.
    pane->scrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(pane->editor().topLine(), bottom - 1);
    pane->scrollBar().triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(pane->editor().topLine(), 0);
    EXPECT_EQ(pane->scrollBar().value(), 0);
}

TEST_F(ProgramShellTest, EmptyProgramRunReportsTheMissingEnd)
{
    start();
    shell->window().action(command::kSimulateFromLine)->trigger();
    // A single box: the missing end is reported once, and the run raises nothing further for the
    // empty program.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "M02 block missing.");
}

TEST_F(ProgramShellTest, FirstStartOpensMaximized)
{
    start();
    EXPECT_TRUE(shell->window().isMaximized());
    // Read back from the settings, to show that the first start also stores its state and does not
    // merely show it.
    const WindowPlacement stored = readMainWindowPlacement(settings());
    EXPECT_TRUE(stored.maximized);
}

TEST_F(ProgramShellTest, CaretIsDrawnByInversionInTheWindowPicture)
{
    start();
    EditorWindow &editor = shell->editorPane()->editor();
    // A reference to the live picture, so the reads after typing see the redrawn pixels without
    // fetching it again.
    Raster &picture = shell->editorPane()->client().canvas().raster();
    // Half way down the first line. The program is empty, so black at x = 1 can only be the caret
    // bar, and white at x = 3 shows how narrow it is.
    const int y = 1 + editor.lineHeight() / 2;
    EXPECT_EQ(picture.pixel(1, y), kBlackPixel);
    EXPECT_EQ(picture.pixel(3, y), kWhitePixel);
    typeText(editorClient(), "g");
    // After one character the caret stands at column 1, so x is one character width.
    const int x = editor.caret().column * editor.charWidth();
    EXPECT_EQ(picture.pixel(x + 1, y), kBlackPixel);
    // Nothing is left of the bar where it stood before.
    EXPECT_EQ(picture.pixel(0, y), kWhitePixel);
}

TEST_F(ProgramShellTest, APostedCommandRunsFromTheMainLoopAndRestoresThePrompt)
{
    start();
    Application &app = shell->application();
    int runs = 0;
    app.postCommand([&] {
        ++runs;
        app.showPrompt("Pick a point");
        // Leaves exec() from inside the command, so the test goes on as soon as the command has
        // run.
        QApplication::quit();
    });
    // A way out after two seconds if the command does not run; runs is then still 0 and the test
    // fails instead of hanging.
    QTimer::singleShot(2000, qApp, [] { QApplication::quit(); });
    QApplication::exec();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(app.commandPending());
    EXPECT_FALSE(app.commandRunning());
    // The command left its own prompt behind, so the idle text has to come back when it ends.
    EXPECT_EQ(shell->window().frame().statusText(), "Select command");
}

TEST_F(ProgramShellTest, MinimumSize)
{
    start();
    EXPECT_EQ(shell->window().minimumSize(), QSize(390, 460));
}

TEST_F(ProgramShellTest, ARecoveryDirectoryOthersMayWriteTurnsRecoveryOffWithAWarning)
{
    const std::filesystem::path state = dir.path() / "state";
    std::filesystem::create_directory(state);
    // Set in a separate step, because the permissions of a new directory are cut down by the
    // process's umask.
    std::filesystem::permissions(state, std::filesystem::perms::all);
    shell->keepRecoveryCopies(state);
    ASSERT_EQ(messages.shown().size(), 1u);
    // Looks for the part that names the directory, so the rest of the warning may be reworded
    // freely.
    EXPECT_NE(messages.texts()[0].find("'" + state.string() + "' may be written by other users"),
              std::string::npos);
    // No recovery copy exists after the refusal, so callers have to expect null here.
    EXPECT_EQ(shell->recoveryCopy(), nullptr);
}

} // namespace
} // namespace ruvize
