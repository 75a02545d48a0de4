/*
 * Drives a toolbar by calling its mouse and timer handlers directly, and reads the outcome from
 * the pixels of the fake host, the caption box kept by the fake platform and the status text of
 * the main window. Three buttons of 22 pixels stand one above the other, so button n covers rows
 * 22n to 22n + 21, and rows from 66 on lie below them. Releasing a button posts its command to the
 * application; it runs when post() takes it from there. A hint needs timer ticks while the mouse
 * rests on a button.
 */
#include "ui/shell/toolbar.h"

#include "ui/shell/application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/system_colours.h"

#include "drawing_harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace ruvize {
namespace {

using testing::FakeCanvas;
using testing::FakeWindowHost;

constexpr Pixel kRed = pixelOf(200, 0, 0);

// Pictures of 22 x 22 white pixels with one red pixel at (3, 4); a screen whose client
// origin lies at (100, 200).
class FakeToolbarPlatform final : public ToolbarPlatform {
public:
    // An empty result stands for a picture that cannot be loaded; asking for "Missing_bitmap"
    // brings it about.
    std::optional<Raster> loadBitmap(const std::string &name) override
    {
        if (name == "Missing_bitmap")
            return std::nullopt;
        Raster picture(22, 22, kWhitePixel);
        picture.plot(3, 4, kRed, RasterOp::Copy);
        return picture;
    }
    ScreenPoint clientToScreen(int x, int y) override { return {x + 100, y + 200}; }
    // Each call replaces the canvas, so a reference from an earlier call is dead. The fixed
    // character cell of 8 by 16 pixels makes the size of the caption box predictable.
    Canvas &captionBoxCanvas(int width, int height) override
    {
        box = std::make_unique<FakeCanvas>(width, height, 8, 16);
        return *box;
    }
    void showCaptionBox(int x, int y) override
    {
        shown = true;
        boxX = x;
        boxY = y;
    }
    void hideCaptionBox() override { shown = false; }

    std::unique_ptr<FakeCanvas> box;
    bool shown = false;
    int boxX = 0;
    int boxY = 0;
};

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest()
    {
        application.setMainWindow(&mainWindow);
        for (const char *name : {"Point", "Line", "Grid"})
            buttons.push_back({std::string(name) + "_bitmap", name, std::string(name) + " hint",
                               [this, name] { posted = name; }});
        toolbar = std::make_unique<Toolbar>(host, platform, application, buttons);
        toolbar->refresh();
    }
    // The main window is declared after the application and so is destroyed before it; the
    // application must let go of the pointer first.
    ~ToolbarTest() override { application.setMainWindow(nullptr); }

    Pixel at(int x, int y) { return host.fake().raster().pixel(x, y); }
    // Plays the part of the message loop; with nothing pending it leaves posted as it was.
    void post()
    {
        if (std::function<void()> command = application.takePendingCommand())
            command();
    }

    Application application{Settings::inWorkingDirectory()};
    testing::FakeMainHost mainHost;
    MainWindow mainWindow{mainHost, mainHost, application.settings()};
    FakeWindowHost host{22, 66};
    FakeToolbarPlatform platform;
    std::vector<ToolbarButton> buttons;
    std::unique_ptr<Toolbar> toolbar;
    std::string posted;
};

TEST_F(ToolbarTest, WhiteIsTransparentAndTheLooksFrameAndShiftThePicture)
{
    EXPECT_EQ(toolbar->buttonWidth(), 22);
    EXPECT_EQ(at(3, 22 + 4), kRed);
    EXPECT_EQ(at(5, 22 + 5), kButtonFace);
    EXPECT_EQ(at(0, 22), kButtonFace);

    toolbar->drawButton(1, Toolbar::Look::Raised);
    EXPECT_EQ(at(0, 30), kWhitePixel);
    EXPECT_EQ(at(10, 22), kWhitePixel);
    EXPECT_EQ(at(21, 30), kButtonShadow);
    EXPECT_EQ(at(10, 43), kButtonShadow);
    EXPECT_EQ(at(3, 22 + 4), kRed);

    // Pressed swaps the two frame colours and moves the picture one pixel right and down, so the
    // red pixel goes from (3, 26) to (4, 27).
    toolbar->drawButton(1, Toolbar::Look::Pressed);
    EXPECT_EQ(at(0, 30), kButtonShadow);
    EXPECT_EQ(at(21, 30), kWhitePixel);
    EXPECT_EQ(at(4, 22 + 5), kRed);
    EXPECT_EQ(at(3, 22 + 4), kButtonFace);
    EXPECT_EQ(at(3, 4), kRed); // the other buttons are untouched
}

TEST_F(ToolbarTest, AButtonPostsOnReleaseUnlessTheMouseLeftItFirst)
{
    toolbar->mouseMove(10, 30);
    toolbar->leftButtonDown(10, 30);
    EXPECT_EQ(toolbar->pressedButton(), 1);
    toolbar->mouseMove(12, 40); // still inside
    toolbar->leftButtonUp(12, 40);
    post();
    EXPECT_EQ(posted, "Line");
    EXPECT_EQ(toolbar->pressedButton(), -1);

    posted.clear();
    toolbar->leftButtonDown(10, 50);
    toolbar->mouseMove(10, 70); // off the button
    // Leaving the button ends the press: the shifted pixel at (4, 49) is gone again, and the
    // release at row 70 posts nothing.
    EXPECT_EQ(at(4, 44 + 5), kButtonFace);
    EXPECT_EQ(at(3, 44 + 4), kRed); // drawn normal again
    toolbar->leftButtonUp(10, 70);
    EXPECT_FALSE(application.commandPending());
    EXPECT_EQ(toolbar->pressedButton(), -1);
}

TEST_F(ToolbarTest, HintAppearsOnTheThirdTickAndGoesWithTheNextMove)
{
    mainWindow.showPrompt("Select command");
    toolbar->mouseMove(8, 50);
    toolbar->timerTick();
    toolbar->timerTick();
    EXPECT_FALSE(platform.shown);
    toolbar->timerTick();
    ASSERT_TRUE(platform.shown);
    // clientToScreen turns the mouse point (8, 50) into (108, 250); the box goes 10 pixels right
    // of it and 20 below.
    EXPECT_EQ(platform.boxX, 100 + 8 + 10);
    EXPECT_EQ(platform.boxY, 200 + 50 + 20);
    EXPECT_EQ(mainWindow.statusText(), "Grid hint");
    ASSERT_FALSE(platform.box->texts.empty());
    EXPECT_EQ(platform.box->texts.back().text, "Grid");
    EXPECT_EQ(platform.box->font(), (FontRequest{"Arial", 15, false}));
    // Text width + 6 by text height + 6, drawn one pixel smaller.
    EXPECT_EQ(platform.box->width(), 4 * 8 + 5);
    EXPECT_EQ(platform.box->height(), 16 + 5);

    toolbar->mouseMove(9, 50);
    EXPECT_FALSE(platform.shown);
    EXPECT_EQ(mainWindow.statusText(), "Select command");
    for (int i = 0; i < 3; ++i)
        toolbar->timerTick();
    EXPECT_TRUE(platform.shown);
    toolbar->refresh();
    EXPECT_FALSE(platform.shown);
    EXPECT_EQ(mainWindow.statusText(), "Select command");
}

TEST_F(ToolbarTest, NoHintWhileAButtonIsHeldNorBelowTheButtons)
{
    toolbar->mouseMove(8, 10);
    toolbar->leftButtonDown(8, 10);
    for (int i = 0; i < 5; ++i)
        toolbar->timerTick();
    EXPECT_FALSE(platform.shown);
    toolbar->leftButtonUp(8, 10);
    // The release over button 0 posted its command; taking it without running it leaves nothing
    // pending.
    application.takePendingCommand();

    toolbar->mouseMove(8, 80);
    EXPECT_EQ(toolbar->hintState(), 0);
    EXPECT_EQ(toolbar->hoverButton(), -1);
    for (int i = 0; i < 5; ++i)
        toolbar->timerTick();
    EXPECT_FALSE(platform.shown);
}

TEST_F(ToolbarTest, NoHintWhileTheManualControlWindowIsOpen)
{
    application.setManualControlOpen(true);
    toolbar->mouseMove(8, 50);
    for (int i = 0; i < 5; ++i)
        toolbar->timerTick();
    EXPECT_FALSE(platform.shown);
    application.setManualControlOpen(false);
    // The mouse moves again before the ticks, so the hint is due for a move made after the window
    // was closed.
    toolbar->mouseMove(9, 50);
    for (int i = 0; i < 3; ++i)
        toolbar->timerTick();
    EXPECT_TRUE(platform.shown);
}

TEST_F(ToolbarTest, DropHoverTakesTheRaisedLookAndTheHintAway)
{
    toolbar->mouseMove(8, 30);
    EXPECT_EQ(at(0, 30), kWhitePixel);
    for (int i = 0; i < 3; ++i)
        toolbar->timerTick();
    ASSERT_TRUE(platform.shown);
    toolbar->dropHover();
    EXPECT_FALSE(platform.shown);
    EXPECT_EQ(at(0, 30), kButtonFace);
    EXPECT_EQ(toolbar->hoverButton(), -1);
}

TEST_F(ToolbarTest, AMissingPictureLeavesAPlainButton)
{
    // This toolbar paints into the same host as the first one, whose refresh left a red pixel at
    // (3, 4). Finding the face colour there proves that a button without a picture is still
    // painted.
    Toolbar other(host, platform, application,
                  {{"Missing_bitmap", "Missing", "Missing hint", [] {}}});
    other.refresh();
    EXPECT_EQ(at(3, 4), kButtonFace);
}

} // namespace
} // namespace ruvize
