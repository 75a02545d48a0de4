/*
 * Drives the manual control window against a simulated machine: mouse presses, pendant codes and
 * timer ticks go in, and the tests look at axis levels, board outputs, read-out texts, pixels and
 * message boxes. The fixture joins a virtual clock, a simulated board, scripted message answers
 * and a machine set up from a list of component names. Time moves when a test advances the clock,
 * usually just before a tick. A button press acts on the machine directly, while faults, pendant
 * codes and the read-outs are served by the tick. An answer to a message box must be queued before
 * the tick that shows the box.
 */
#include "machine/dc_servo_axes.h"
#include "machine/machine.h"
#include "machine/sim/simulated_board.h"
#include "machine/standard_dc_interface.h"
#include "settings/settings.h"
#include "support/fake_canvas.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/manual/manual_buttons.h"
#include "ui/manual/manual_control_window.h"
#include "ui/shell/system_colours.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace ruvize {
namespace {

using namespace manual;
using testing::TempDir;

// Six component names separated by commas, which splitSelection() takes apart. Their order
// matters; the fifth is the tool changer, and it decides whether the turret row appears.
constexpr const char *kDcMill = "Standard DC control,RX20 Axes,RX20 Spindle,Standard pendant,"
                                "Standard stepper control turret,Standard M codes";
constexpr const char *kNoMill = "None,None,None,None,None,None";
// Differs from the button face and from white, so a sampled pixel tells whether a picture was
// drawn there.
constexpr Pixel kPictureInk = pixelOf(200, 0, 0);

// Every picture: white with a block of ink in its middle.
class InkPictures final : public ButtonPictureSource {
public:
    std::optional<Raster> picture(const std::string &) override
    {
        Raster r(kPictureWidth, kPictureHeight, kWhitePixel);
        // Tests sample relative to a button's corner: (25, 15) falls into the ink, (5, 5) into the
        // white, and (20, 10) is the ink's first pixel.
        r.fillRect(20, 10, 30, 25, kPictureInk);
        return r;
    }
};

// The members are public because the functions in Loss receive the fixture from outside and act on
// its window and host.
class ManualWindow : public ::testing::Test {
public:
    // The working directory becomes the temporary one, so files named by a relative path stay out
    // of the source tree and out of other tests.
    ManualWindow() : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir.path());
    }
    ~ManualWindow() override
    {
        // The window goes first, while the machine and host it refers to still exist. The old
        // directory is restored before dir is destroyed, since some platforms refuse to remove a
        // current directory.
        window.reset();
        std::filesystem::current_path(previous_);
    }

    void open(const char *selection = kDcMill, bool inches = false)
    {
        // The machine gets its components before the window is built on them. The close callback
        // merely counts, so the window object survives a close and can still be examined.
        machine.configure(splitSelection(selection));
        window = std::make_unique<ManualControlWindow>(host, machine, messages, pictures, inches,
                                                       [this] { ++closes; });
        window->refresh();
    }
    // ASSERT_EQ leaves just this helper when it fails; the calling test goes on.
    void home() { ASSERT_EQ(machine.components().axes().Home(), 0); }
    static int centreX(int button) { return kButtons[button].left + kPictureWidth / 2; }
    static int centreY(int button) { return kButtons[button].top + kPictureHeight / 2; }
    void down(int button) { window->leftButtonDown(centreX(button), centreY(button), {}); }
    void up(int button) { window->leftButtonUp(centreX(button), centreY(button), {}); }
    void click(int button)
    {
        down(button);
        up(button);
    }
    void tick()
    {
        // The clock counts microseconds, so this is a tenth of a second. It advances before the
        // tick so that the tick finds the simulated machine already moved on.
        clock.advance(100000);
        window->timerTick();
    }
    // The newest text written at a read-out row.
    std::string row(int r)
    {
        // The fake keeps texts in the order they were written, hence the search from the end. Rows
        // are 20 pixels apart: row 4, the tool, lies at y = 20 * 4 + 10 = 90. A row that was not
        // written yet gives an empty string.
        const auto &texts = host.fake().texts;
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if (it->y == 20 * r + 10 && it->x == 248)
                return it->text;
        return "";
    }
    // The cast to a reference throws std::bad_cast if other axes are configured, so tests using
    // this need the DC mill selection.
    DcServoAxes &axes() { return dynamic_cast<DcServoAxes &>(machine.components().axes()); }
    Pixel at(int x, int y) { return host.fake().raster().pixel(x, y); }
    // Holds X+ long enough for the jog to run at its speed.
    void holdXPlus()
    {
        down(kXPlus);
        // 0.3 seconds. The check that follows makes sure the axis is really driven, as a later
        // stop would otherwise prove nothing.
        clock.advance(300000);
        window->timerTick();
        ASSERT_NE(board.dacCommand(1), 0);
    }
    void expectXStopped()
    {
        // Looks at both ends: the output on the board and the level the axes hold for X.
        EXPECT_EQ(board.dacCommand(1), 0);
        EXPECT_EQ(axes().jogLevel[0], 0);
    }

    // The order of the members matters: the settings need the directory, the board the clock, the
    // machine all of these and the message boxes, and the window the machine and host. Destruction
    // runs the other way round.
    TempDir dir;
    Settings settings{dir.path().string()};
    testing::VirtualClock clock{1};
    SimulatedBoard board{clock};
    testing::ScriptedMessageBoxes messages;
    Machine machine{clock, board, messages, settings};
    testing::FakeWindowHost host{ManualControlWindow::kClientWidth,
                                 ManualControlWindow::kClientHeight};
    InkPictures pictures;
    std::unique_ptr<ManualControlWindow> window;
    int closes = 0;

private:
    std::filesystem::path previous_;
};

TEST_F(ManualWindow, OpensWithItsReadoutsAndPicturesAndTheTurretRowOnlyForATurret)
{
    open(kNoMill, true);
    EXPECT_EQ(host.caption, "Mill Manual Control");
    EXPECT_EQ(window->speedButton(), kFeedTimesFour);
    EXPECT_EQ(window->unitsButton(), kInch);
    EXPECT_EQ(row(0), "S0");
    // The question mark stands behind a position as long as the axes are not homed.
    EXPECT_EQ(row(1), "X0.00?");
    EXPECT_EQ(row(4), "T??");
    // Pictures show through their white; the selected speed is drawn pressed (one pixel on).
    EXPECT_EQ(at(kButtons[kXPlus].left + 25, kButtons[kXPlus].top + 15), kPictureInk);
    EXPECT_EQ(at(kButtons[kXPlus].left + 5, kButtons[kXPlus].top + 5), kButtonFace);
    // The pressed picture moves by one pixel both ways, so the ink's corner leaves (20, 10) and
    // appears at (21, 11).
    EXPECT_EQ(at(kButtons[kFeedTimesFour].left + 20, kButtons[kFeedTimesFour].top + 10),
              kButtonFace);
    EXPECT_EQ(at(kButtons[kFeedTimesFour].left + 21, kButtons[kFeedTimesFour].top + 11),
              kPictureInk);
    // No automatic changer: no turret buttons, and a click there does nothing.
    EXPECT_EQ(at(kButtons[kTurretNext].left + 25, kButtons[kTurretNext].top + 15), kButtonFace);
    down(kTurretNext);
    EXPECT_EQ(window->pressedButton(), -1);
    EXPECT_EQ(at(kButtons[kFirstTool].left + 25, kButtons[kFirstTool].top + 15), kPictureInk);

    // The first window is removed before open() gives the machine other components, so it does not
    // live on with the replaced ones.
    window.reset();
    open(kDcMill);
    EXPECT_EQ(at(kButtons[kTurretNext].left + 25, kButtons[kTurretNext].top + 15), kPictureInk);
    EXPECT_EQ(window->unitsButton(), kMillimetre);
}

TEST_F(ManualWindow, JogTapsMoveByOneHundredthEach)
{
    open();
    home();
    // Taken after homing, so the distance is measured from wherever homing left the hold position.
    const double start = axes().holdPosition[0];
    for (int i = 0; i < 3; ++i)
        click(kXMinus);
    // No time has passed yet: the taps shift the commanded place at once, 3 * 0.01 = 0.03, and the
    // ticks below let the axis follow.
    EXPECT_NEAR(axes().holdPosition[0], start - 0.03, 1e-9);
    for (int i = 0; i < 10; ++i)
        tick();
    // The hold brings the axis to the new place, within its own tolerance of a step.
    EXPECT_NEAR(axes().GetX(), start - 0.03, 0.011);
    // The last digit is left out of the comparison because the axis may rest a hundredth away from
    // its target.
    EXPECT_EQ(row(1).substr(0, 5), "X-0.0");
}

// One way of losing a held button. The name becomes part of the test's name, so it has to consist
// of letters, digits or underscores.
struct Loss {
    const char *name;
    std::function<void(ManualWindow &)> happen;
};

class HeldJog : public ManualWindow, public ::testing::WithParamInterface<Loss> {};

TEST_P(HeldJog, StopsAtOnceOnEachLoss)
{
    open();
    home();
    holdXPlus();
    GetParam().happen(*this);
    expectXStopped();
    // One of the losses destroys the window, after which just the board and the axes can be
    // checked.
    if (window) {
        EXPECT_EQ(window->pressedButton(), -1);
        EXPECT_FALSE(host.captured);
        // The release that may still come does nothing.
        window->leftButtonUp(0, 0, {});
        expectXStopped();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, HeldJog,
    ::testing::Values(Loss{"MouseLeavesAllButtons",
                           [](ManualWindow &manual) { manual.window->mouseMove(2, 2, {}); }},
                      Loss{"CaptureLost",
                           [](ManualWindow &manual) {
                               // Taking the capture away sends no event here; the window finds out
                               // at its next tick.
                               manual.host.captureTaken = true;
                               manual.window->timerTick();
                           }},
                      Loss{"SecondPress", [](ManualWindow &manual) { manual.down(kYPlus); }},
                      // The platform and the run both end the press this way.
                      Loss{"DeactivationOrRunStart",
                           [](ManualWindow &manual) { manual.window->stopHeldButton(); }},
                      Loss{"WindowClosed", [](ManualWindow &manual) { manual.window.reset(); }}),
    [](const ::testing::TestParamInfo<Loss> &testInfo) { return testInfo.param.name; });

TEST_F(ManualWindow, MovingOntoAnotherButtonKeepsThePressAndTheLevelOfItsStart)
{
    open();
    home();
    holdXPlus();
    click(kRapid); // a second press ends the jog and selects nothing
    expectXStopped();
    EXPECT_EQ(window->speedButton(), kFeedTimesFour);
    click(kRapid);
    EXPECT_EQ(window->speedButton(), kRapid);
    // Rapid is level 3, one above the level 2 that the pendant test sees at the default speed.
    EXPECT_EQ(window->jogLevel(), 3);
    down(kXPlus);
    // Sliding onto another button keeps the press, unlike a move to a spot outside the buttons,
    // which ends it in HeldJog. The release over kHome then stops X and does not start homing.
    window->mouseMove(centreX(kHome), centreY(kHome), {});
    EXPECT_EQ(window->pressedButton(), kXPlus);
    EXPECT_EQ(axes().jogLevel[0], 3);
    up(kHome);
    EXPECT_EQ(axes().jogLevel[0], 0);
}

// Exit acts on the release, not on the press, and belongs to the button on which the press began.
TEST_F(ManualWindow, ExitClosesWhereverTheMouseIsLetGo)
{
    open();
    down(kExit);
    window->mouseMove(centreX(kHome), centreY(kHome), {});
    up(kHome);
    EXPECT_EQ(closes, 1);
}

TEST_F(ManualWindow, PendantCodesActOnceEachAndReleaseTheOldOneFirst)
{
    open();
    home();
    board.setPendantButtons(1); // Z down
    tick();
    // The sign gives the direction and the number the level of the selected speed. The same code
    // on the next ticks must not start the jog again.
    EXPECT_EQ(axes().jogLevel[2], -2);
    tick();
    tick();
    EXPECT_EQ(axes().jogLevel[2], -2);
    board.setPendantButtons(3); // straight to Y: Z stops first
    tick();
    EXPECT_EQ(axes().jogLevel[2], 0);
    EXPECT_EQ(axes().jogLevel[1], 2);
    // Changing to a code that is not a jog also ends the running one: Y stops in the same tick
    // that selects rapid.
    board.setPendantButtons(9);
    tick();
    EXPECT_EQ(axes().jogLevel[1], 0);
    EXPECT_EQ(window->speedButton(), kRapid);
    board.setPendantButtons(13);
    tick();
    EXPECT_TRUE(board.coolantOn());
    board.setPendantButtons(14);
    tick();
    EXPECT_FALSE(board.coolantOn());
    board.setPendantButtons(0);
    tick();
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ManualWindow, AToolButtonBeforeHomingIsAFaultAnsweredWithOkThenCancel)
{
    open();
    // The click records a fault and moves no tool; the message comes with the following tick.
    click(kFirstTool + 2);
    EXPECT_TRUE(board.toolChanger().spindleTool() == 0);
    messages.answerNext(MessageAnswer::Ok);
    tick();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "The machine has not been homed.");
    EXPECT_EQ(messages.shown()[0].caption, "Manual Control");
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
    // OK takes the fault back and leaves the window usable. Cancel, further down, keeps the fault
    // pending and the window busy, which is what silences later ticks.
    EXPECT_FALSE(machine.fault().pending());
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(window->busy());

    // The emergency stop is seen by the tick itself; Cancel closes the window.
    board.setEmergencyStopOpen(true);
    messages.answerNext(MessageAnswer::Cancel);
    tick();
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, StandardDcInterface::kEmergencyStop);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(window->busy());
    EXPECT_TRUE(machine.fault().pending());
    tick(); // ticks do nothing while it goes
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(ManualWindow, AnEmergencyStopSeenStaysUntilTheOperatorHasSeenItWithTheChainClosed)
{
    open();
    // Opened and closed again before the box is answered: the latch keeps it.
    board.setEmergencyStopOpen(true);
    // The poll is what notices the open chain. Without it the chain would be closed again before
    // the interface had looked.
    machine.components().interface().Poll();
    board.setEmergencyStopOpen(false);
    messages.answerNext(MessageAnswer::Ok);
    tick();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, StandardDcInterface::kEmergencyStop);
    // OK with the chain closed lets go of it.
    tick();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(machine.fault().pending());

    // Still open at OK: it is shown again at the next tick.
    board.setEmergencyStopOpen(true);
    messages.answerNext(MessageAnswer::Ok);
    tick();
    messages.answerNext(MessageAnswer::Ok);
    tick();
    // One message from the first stop and two from the second, as the chain stayed open through
    // both answers.
    EXPECT_EQ(messages.shown().size(), 3u);
}

// Message boxes that let the window's timer run while they are open, as a modal loop does.
class TickingBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const std::string &text, const std::string &, MessageIcon,
                       MessageButtons) override
    {
        shown.push_back(text);
        // A tick that did its work would write read-outs, so an unchanged number of texts shows
        // that the nested tick was held back.
        const std::size_t before = host->fake().texts.size();
        window->timerTick();
        wroteDuringBox = host->fake().texts.size() != before;
        return MessageAnswer::Ok;
    }
    // Filled in by the test after construction, because the machine needs the boxes before the
    // window that they tick exists.
    testing::FakeWindowHost *host = nullptr;
    ManualControlWindow *window = nullptr;
    std::vector<std::string> shown;
    bool wroteDuringBox = false;
};

TEST_F(ManualWindow, TicksWaitWhileAButtonsActionRuns)
{
    TickingBoxes boxes;
    Machine manualMill(clock, board, boxes, settings);
    // A manual changer asks the operator for the tool in a message box, which puts the nested tick
    // in the middle of a button's action.
    manualMill.configure(
        splitSelection("Standard DC control,RX20 Axes,RX20 Spindle,None,Manual,None"));
    ManualControlWindow manual(host, manualMill, messages, pictures, false, [] {});
    ASSERT_EQ(manualMill.components().axes().Home(), 0);
    boxes.host = &host;
    boxes.window = &manual;
    // The box opens and is answered inside this call. Buttons count from kFirstTool, so kFirstTool
    // + 1 asks for tool 2.
    manual.leftButtonDown(centreX(kFirstTool + 1), centreY(kFirstTool + 1), {});
    ASSERT_EQ(boxes.shown, std::vector<std::string>{"Please insert tool 2"});
    EXPECT_FALSE(boxes.wroteDuringBox);
    manual.leftButtonUp(centreX(kFirstTool + 1), centreY(kFirstTool + 1), {});
    clock.advance(100000);
    manual.timerTick();
    // Once the action is over, ticks write again and show the new tool.
    EXPECT_EQ(row(4), "T02");
}

// Served as the platform serves it: the tick 20 times a second, the jog watch every millisecond
// while it asks for it.
TEST_F(ManualWindow, ARapidJogStopsAtTheSwitchWithTheLimitMessage)
{
    open();
    home();
    click(kRapid);
    down(kXPlus);
    // The return value says whether the window wants to be called again, and it is asked anew
    // after each tick.
    bool watching = window->watchJog();
    for (int ms = 1; ms <= 3000; ++ms) {
        clock.advance(1000);
        if (ms % ManualControlWindow::kTickMilliseconds == 0) {
            // An answer is made ready for each tick, since the test does not know in advance which
            // one will show the limit message.
            messages.answerNext(MessageAnswer::Ok);
            window->timerTick();
            watching = window->watchJog();
        } else if (watching) {
            watching = window->watchJog();
        }
    }
    up(kXPlus);
    const AxisPlant &x = board.axis(PlantAxis::X);
    EXPECT_TRUE(x.switchActive());
    // The axis has to stop with more than 2.0 of its overtravel left, so stopping at the hard end
    // would fail.
    EXPECT_LT(x.position(), x.parameters().switchPosition + x.parameters().overtravel - 2.0);
    expectXStopped();
    // The button stays down for the whole three seconds, yet the limit is reported once.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, StandardDcInterface::kXLimit);
    EXPECT_EQ(messages.shown()[0].caption, "Manual Control");

    // On the switch X+ is refused with the same message; X- backs off.
    down(kXPlus);
    clock.advance(300000);
    messages.answerNext(MessageAnswer::Ok);
    tick();
    up(kXPlus);
    expectXStopped();
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, StandardDcInterface::kXLimit);
    down(kXMinus);
    clock.advance(300000);
    window->timerTick();
    // A negative output proves that the axis is driven away from the switch, although the switch
    // itself is still active.
    EXPECT_LT(board.dacCommand(1), 0);
    up(kXMinus);
}

TEST_F(ManualWindow, AfterConfigureItServesAndShowsTheNewComponents)
{
    open(kNoMill);
    const int turretX = kButtons[kTurretNext].left + 25;
    const int turretY = kButtons[kTurretNext].top + 15;
    EXPECT_EQ(at(turretX, turretY), kButtonFace);
    machine.configure(splitSelection(kDcMill));
    // The window stays open across configure(), so it has to be told to take up the new components
    // and repaint.
    window->componentsReplaced();
    // The turret row is drawn at once, and the new interface was reset for the new axes.
    EXPECT_EQ(at(turretX, turretY), kPictureInk);
    EXPECT_EQ(at(kButtons[kFirstTool].left + 25, kButtons[kFirstTool].top + 15), kPictureInk);
    EXPECT_EQ(machine.components().axes().Home(), 0);
    EXPECT_FALSE(machine.fault().pending());
}

TEST_F(ManualWindow, TheToolReadoutShowsTheToolKeptFromTheLastRun)
{
    dir.write("lasttool.par", "3\n");
    open();
    tick();
    EXPECT_EQ(row(4), "T03");
}

TEST_F(ManualWindow, PositionsShowInInchesWithTheHomedMark)
{
    open(kNoMill);
    // Positions are in millimetres inside the machine: 25.4 reads as 1.00 in inches.
    machine.components().axes().MoveTo(25.4, 0, 0, 100);
    click(kInch);
    EXPECT_EQ(window->unitsButton(), kInch);
    tick();
    EXPECT_EQ(row(1), "X1.00?");
    home();
    machine.components().axes().MoveTo(25.4, 0, 0, 100);
    tick();
    // Once homed, the question mark gives way to a space, so the text keeps its length.
    EXPECT_EQ(row(1), "X1.00 ");
    click(kMillimetre);
    tick();
    EXPECT_EQ(row(1), "X25.40 ");
}

TEST_F(ManualWindow, TheToolReadoutShowsTheTurretsTool)
{
    open();
    tick();
    EXPECT_EQ(row(4), "T??");
    // Declares the spindle empty, which is allowed before homing and reads as -1 with two digits.
    // Choosing a tool needs the axes homed first.
    click(kSetEmpty);
    tick();
    EXPECT_EQ(row(4), "T-01");
    home();
    click(kFirstTool + 4);
    tick();
    EXPECT_EQ(row(4), "T05");
    EXPECT_EQ(board.toolChanger().spindleTool(), 5);
}

} // namespace
} // namespace ruvize
