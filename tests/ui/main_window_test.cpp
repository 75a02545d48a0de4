/*
 * Checks the main window, the window placement code, the command table and the application's
 * routing of keys and commands, without a real window. A fake host stands in for the platform: the
 * window calls it to set the caption, place the canvas and read the current placement, and the
 * tests then look at what the fake recorded or at its raster. Placements travel as text through
 * settings kept in a temporary directory, so storing, parsing and fitting to the screens can be
 * checked one after the other. The application tests drive stop requests, key routing and posted
 * commands directly.
 */
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/fake_canvas.h"
#include "support/fake_editor_document.h"
#include "support/temp_dir.h"
#include "ui/editor/editor_window.h"
#include "ui/shell/application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/menu_table.h"
#include "ui/shell/system_colours.h"
#include "ui/shell/window_placement.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeWindowHost;
using testing::TempDir;

// Implements both host interfaces in one object, which is why the tests pass the same host twice
// to the window's constructor. Canvas access is forwarded to the wrapped FakeWindowHost; the other
// calls are recorded or ignored.
class FakeMainHost final : public WindowHost, public MainWindowHost {
public:
    // The 16 given here comes back in the expected layout: the status strip is 16 + 10 = 26 pixels
    // high.
    FakeMainHost(int width, int height) : host(width, height, 8, 16) {}
    Canvas &canvas() override { return host.canvas(); }
    void setCaption(const std::string &text) override { caption = text; }
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeCanvas(const PixelRect &rect) override { canvasRect = rect; }
    std::optional<WindowPlacement> currentPlacement() const override
    {
        // An empty result models a window the platform has not placed yet.
        // NothingIsStoredBeforeTheWindowIsPlaced relies on it.
        if (!placed)
            return std::nullopt;
        return placement;
    }
    bool placed = true;

    FakeWindowHost host;
    std::string caption;
    PixelRect canvasRect;
    WindowPlacement placement;
};

class MainWindowTest : public ::testing::Test {
protected:
    // Must stay declared before settings, whose initializer takes its path from this directory.
    TempDir dir;
    Settings settings{dir.path().string()};
};

TEST_F(MainWindowTest, CaptionCarriesTheDocumentTitle)
{
    FakeMainHost host(640, 480);
    MainWindow window(host, host, settings);
    window.setDocumentTitle("Untitled");
    EXPECT_EQ(host.caption, "RU Vize - Untitled");
    // An overlong title is cut so that the whole caption, prefix included, stays at 299
    // characters.
    window.setDocumentTitle(std::string(400, 'a'));
    EXPECT_EQ(host.caption.size(), 299u);
}

TEST_F(MainWindowTest, ResizePlacesTheCanvasAndStoresThePlacement)
{
    FakeMainHost host(640, 480);
    MainWindow window(host, host, settings);
    // Set before resize(), because the window asks the host for its placement during that call and
    // stores the answer. The sizes passed to resize() are not what gets stored: 480 goes in, 500
    // is written.
    host.placement = {100, 50, 700, 500, false};
    window.resize(700, 480, SizeKind::Restored);
    const int s = 16 + 10;
    // With a 700 by 480 area the rectangle runs from (66, 1) to (699, 453): 66 + 700 - 67 = 699
    // and 1 + 480 - 26 - 2 = 453.
    EXPECT_EQ(host.canvasRect, (PixelRect{66, 1, 66 + 700 - 67, 1 + 480 - s - 2}));
    EXPECT_EQ(settings.readSettingText("WindowPlacement", "Main", ""), "100,50,700,500,1");
    // The fifth stored number carries the state: 1 for a restored window, 3 for a maximized one.
    // The move alone has to write the new text, since no resize follows.
    host.placement.maximized = true;
    window.moved();
    EXPECT_EQ(settings.readSettingText("WindowPlacement", "Main", ""), "100,50,700,500,3");
}

TEST_F(MainWindowTest, LayoutOfTheChildWindows)
{
    // Width, height and status strip height. The children end at 800 - 67 = 733 across, the
    // simulation ends at 150 + 600 - 26 - 152 = 572, and the status text area starts at 600 - 26 +
    // 5 = 579, below both.
    const MainWindowLayout layout{800, 600, 26};
    EXPECT_EQ(layout.editor(), (PixelRect{0, 0, 733, 150}));
    EXPECT_EQ(layout.simulation(), (PixelRect{0, 150, 733, 150 + 600 - 26 - 152}));
    EXPECT_EQ(layout.statusClear(), (PixelRect{4, 579, 797, 597}));
}

TEST_F(MainWindowTest, NothingIsStoredBeforeTheWindowIsPlaced)
{
    // A known text is stored first, so that a resize or move that wrote too early would show up as
    // a changed value.
    settings.writeSettingText("WindowPlacement", "Main", "100,50,700,500,1");
    FakeMainHost host(640, 480);
    host.placed = false;
    MainWindow window(host, host, settings);
    window.resize(640, 480, SizeKind::Restored);
    window.moved();
    EXPECT_EQ(settings.readSettingText("WindowPlacement", "Main", ""), "100,50,700,500,1");
}

TEST_F(MainWindowTest, MinimumTrackingSize)
{
    FakeMainHost host(640, 480);
    MainWindow window(host, host, settings);
    // Passed by reference and filled in by limitSize(); the minimum does not follow from the 640
    // by 480 host.
    SizeLimits limits;
    window.limitSize(limits);
    EXPECT_EQ(limits.minimumWidth, 390);
    EXPECT_EQ(limits.minimumHeight, 460);
}

TEST_F(MainWindowTest, PaintsFramesAndThePrompt)
{
    FakeMainHost host(640, 480);
    MainWindow window(host, host, settings);
    // The frames are painted before the prompt is written, so the prompt is the last text the fake
    // canvas holds and texts.back() finds it.
    window.refresh();
    window.showPrompt("Select command");
    Raster &r = host.host.fake().raster();
    // Height and status strip height: the strip begins at 480 - 26 = 454, so h - 10 = 470 samples
    // inside it and the prompt is expected at y = 459.
    const int h = 480, s = 26;
    EXPECT_EQ(r.pixel(10, 300), kButtonFace);     // toolbar strip
    EXPECT_EQ(r.pixel(2, 100), kWhitePixel);      // inner frame, left edge
    EXPECT_EQ(r.pixel(1, 100), kButtonShadow);    // outer frame, left edge
    EXPECT_EQ(r.pixel(29, 100), kButtonShadow);   // inner frame, right edge
    EXPECT_EQ(r.pixel(65, 100), kButtonShadow);   // canvas frame, left
    EXPECT_EQ(r.pixel(639, 100), kWhitePixel);    // canvas frame, right
    EXPECT_EQ(r.pixel(2, h - 10), kButtonShadow); // sunken status box
    EXPECT_EQ(r.pixel(637, h - 10), kWhitePixel);
    const auto &texts = host.host.fake().texts;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "Select command");
    EXPECT_EQ(texts.back().x, 5);
    EXPECT_EQ(texts.back().y, h - s + 5);
    EXPECT_EQ(window.statusText(), "Select command");
}

struct PlacementCase {
    const char *text;
    WindowPlacement expected;
};

class PlacementParseTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementParseTest, ReadsFiveNumbers)
{
    // The result is tested before it is dereferenced, since parsing can fail and then yields
    // nothing to compare.
    auto parsed = parsePlacement(GetParam().text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, GetParam().expected);
}

// The last number decides the flag, 3 giving maximized and 1 restored. Negative corners have to
// parse too, because a maximized window may reach a few pixels past the screen's edge.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlacementParseTest,
    ::testing::Values(PlacementCase{"0,0,640,480,3", {0, 0, 640, 480, true}},
                      PlacementCase{"100,50,700,500,1", {100, 50, 700, 500, false}},
                      PlacementCase{"-8,-8,1296,1010,3", {-8, -8, 1296, 1010, true}}));

// A missing entry and an unreadable one lead to the same default, so a damaged settings file
// cannot keep the window from opening.
TEST_F(MainWindowTest, FirstStartOpensMaximizedOverTheDefaultRectangle)
{
    EXPECT_EQ(readMainWindowPlacement(settings), (WindowPlacement{0, 0, 640, 480, true}));
    settings.writeSettingText("WindowPlacement", "Main", "garbage");
    EXPECT_EQ(readMainWindowPlacement(settings), (WindowPlacement{0, 0, 640, 480, true}));
}

TEST(WindowPlacement, ARestoredWindowKeepsItsTitleBarOnAScreen)
{
    // Two screens side by side with the primary one first. Right and bottom are edges, not sizes,
    // so the second is also 1280 wide.
    const std::vector<PixelRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
    struct Case {
        WindowPlacement stored;
        WindowPlacement kept;
    };
    // A window pushed back ends at the primary screen's edge: x = 3000 becomes 1280 - 700 = 580,
    // and y = 1020, where just four rows would show, becomes 1024 - 500 = 524. A corner that lies
    // well on a screen is kept even if the size must shrink, as with (1400, 100). Sizes below one
    // become one, and the maximized flag passes through unchanged.
    const Case cases[] = {
        // On either screen: left where it was.
        {{100, 50, 700, 500, false}, {100, 50, 700, 500, false}},
        {{1500, 200, 700, 500, true}, {1500, 200, 700, 500, true}},
        // On a screen that is gone, above or left of every screen: onto the primary one.
        {{3000, 50, 700, 500, false}, {580, 50, 700, 500, false}},
        {{-2000, -900, 700, 500, false}, {0, 0, 700, 500, false}},
        {{200, 1020, 700, 500, false}, {200, 524, 700, 500, false}},
        // Larger than the screen: its top left corner, held to the screen's size.
        {{-50, -30, 3000, 2000, false}, {0, 0, 1280, 1024, false}},
        {{1400, 100, 40000, 40000, true}, {1400, 100, 1280, 1024, true}},
        // At the ends of an int's range: nothing overflows.
        {{2147483647, 2147483647, 2147483647, 2147483647, false}, {0, 0, 1280, 1024, false}},
        {{-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -5, false}, {0, 0, 1, 1, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keptOnScreen(c.stored, screens), c.kept) << formatPlacement(c.stored);
    // With no screens known there is nothing to fit to, so the placement comes back as it was
    // stored.
    EXPECT_EQ(keptOnScreen(cases[2].stored, {}), cases[2].stored);
}

// A hand-edited or damaged placement opens a window no larger than the screen.
TEST(WindowPlacement, AStoredSizeIsHeldToTheScreen)
{
    TempDir dir;
    const Settings settings(dir.path().string());
    const std::vector<PixelRect> screens = {{0, 0, 1280, 1024}};
    struct Case {
        const char *stored;
        WindowPlacement kept;
    };
    // These go through the parser as well as the fitting. Numbers beyond an int's range must still
    // count as numbers: the fourth text keeps its height of 800 and its restored state, where a
    // failed parse would have given the maximized 640 by 480 default. Blanks before a number are
    // accepted.
    const Case cases[] = {
        {"0,0,40000,40000,1", {0, 0, 1280, 1024, false}},
        {"0,0,100000,100000,3", {0, 0, 1280, 1024, true}},
        {"0,0,2147483647,2147483647,1", {0, 0, 1280, 1024, false}},
        {"99999999999,-99999999999,99999999999,800,1", {0, 0, 1280, 800, false}},
        {" 100, 50, 700, 500, 1", {100, 50, 700, 500, false}},
    };
    for (const Case &c : cases) {
        settings.writeSettingText("WindowPlacement", "Main", c.stored);
        EXPECT_EQ(keptOnScreen(readMainWindowPlacement(settings), screens), c.kept) << c.stored;
    }
}

TEST(MenuTable, OnlyBoundCommandsAreShownAndAccelerated)
{
    CommandTable table;
    int runs = 0;
    // Bound before kNew on purpose: shownItems() is expected to follow the menu's order, with New
    // first, and not the order of binding.
    table.bind(command::kSimulate, [&] { ++runs; });
    table.bind(command::kNew, [] {});
    auto shown = table.shownItems();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "&New\tCtrl+N");
    EXPECT_EQ(shown[1].text, "&Simulate");
    // The accelerator list holds Ctrl+S and Ctrl+P although neither command is bound here. Binding
    // matters in acceleratorFor(), which answers 0 for a key whose command has no handler.
    for (const auto &[letter, id] :
         {std::pair{'S', command::kSave}, std::pair{'P', command::kPrint}})
        EXPECT_TRUE(std::any_of(accelerators().begin(), accelerators().end(),
                                [&](const Accelerator &a) {
                                    return a.ctrl && a.character == letter && a.command == id;
                                }))
            << letter;

    KeyPress f9;
    f9.key = Key::F9;
    EXPECT_EQ(table.acceleratorFor(f9), command::kSimulate);
    KeyPress f10;
    f10.key = Key::F10;
    EXPECT_EQ(table.acceleratorFor(f10), 0);
    // The shortcuts the menu texts print are accelerators of their commands once bound.
    KeyPress ctrl;
    ctrl.key = Key::Character;
    ctrl.state.ctrl = true;
    ctrl.character = 'N';
    EXPECT_EQ(table.acceleratorFor(ctrl), command::kNew);
    // The same key press gives 0 before kOpen is bound and the command afterwards, so the lookup
    // must consult the current bindings each time.
    ctrl.character = 'O';
    EXPECT_EQ(table.acceleratorFor(ctrl), 0);
    table.bind(command::kOpen, [] {});
    EXPECT_EQ(table.acceleratorFor(ctrl), command::kOpen);
    ctrl.state.ctrl = false;
    EXPECT_EQ(table.acceleratorFor(ctrl), 0);
    // run() reports whether a handler was found, and the counter proves that the bound one ran
    // once.
    EXPECT_TRUE(table.run(command::kSimulate));
    EXPECT_FALSE(table.run(command::kPrint));
    EXPECT_EQ(runs, 1);
    // Binding an id that the table does not list is an error in the program, hence an exception
    // and not a false result.
    EXPECT_THROW(table.bind(999, [] {}), std::invalid_argument);
}

TEST(MenuTable, CtrlPPrintsTheListing)
{
    CommandTable table;
    table.bind(command::kPrint, [] {});
    KeyPress ctrlP;
    ctrlP.key = Key::Character;
    ctrlP.character = 'P';
    ctrlP.state.ctrl = true;
    EXPECT_EQ(table.acceleratorFor(ctrlP), command::kPrint);
    EXPECT_EQ(table.shownItems().at(0).text, "&Print\tCtrl+P");
}

// Keeps the fixture as it is and gives the application tests a suite name of their own.
class ApplicationTest : public MainWindowTest {};

TEST_F(ApplicationTest, EscapeAndRightButtonSetStopFlagAndKeysGoToTheEditor)
{
    Application app{Settings::inWorkingDirectory()};
    FakeWindowHost host(400, 160, 8, 16);
    testing::FakeEditorDocument document;
    testing::FakeClipboard clipboard;
    EditorWindow editor(host, document, clipboard);
    // One empty line for the editor to type into.
    document.lines = {""};
    app.setEditor(&editor);

    KeyPress escape;
    escape.key = Key::Escape;
    app.keyPressed(escape);
    EXPECT_TRUE(app.stopRequested());
    // Cleared in between, so that the second check depends on the right button alone.
    app.clearStop();
    app.rightButtonPressed();
    EXPECT_TRUE(app.stopRequested());

    KeyPress g;
    g.key = Key::Character;
    g.character = 'g';
    app.keyPressed(g);
    // The editor puts the letter in upper case, while the coordinate handler further down receives
    // the plain 'g'.
    EXPECT_EQ(document.lines[0], "G");

    // While a drawing command runs, keys go to its coordinate entry instead.
    std::vector<char> entered;
    app.setCoordinateKeyHandler([&](const KeyPress &k) { entered.push_back(k.character); });
    // The key is pressed from inside the posted command, because the handler takes keys just while
    // a command is running.
    app.postCommand([&] { app.keyPressed(g); });
    app.runPendingCommand();
    EXPECT_EQ(document.lines[0], "G");
    EXPECT_EQ(entered, std::vector<char>{'g'});

    // With the editor closed keys change nothing.
    app.setEditor(nullptr);
    app.keyPressed(g);
    EXPECT_EQ(document.lines[0], "G");
}

TEST_F(ApplicationTest, PendingCommandRunsOnceAndNotInsideAnother)
{
    Application app{Settings::inWorkingDirectory()};
    int runs = 0;
    // Leaves a stop request and a waiting point behind. Both must be gone when the command starts,
    // or it would end at once or take a point clicked earlier.
    app.requestStop();
    app.deliverPoint({});
    app.postCommand([&] {
        ++runs;
        EXPECT_TRUE(app.commandRunning());
        EXPECT_FALSE(app.stopRequested());
        EXPECT_FALSE(app.pointWaiting());
        // A command posted meanwhile waits for the outer loop.
        app.postCommand([&] { runs += 10; });
        // This nested call must return without running the inner command. The count is therefore 1
        // after the outer run, 1 + 10 = 11 after the next, and still 11 when nothing is left.
        app.runPendingCommand();
    });
    app.runPendingCommand();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(app.commandRunning());
    app.runPendingCommand();
    EXPECT_EQ(runs, 11);
    app.runPendingCommand();
    EXPECT_EQ(runs, 11);
}

} // namespace
} // namespace ruvize
