/*
 * Runs the jog panel: mouse presses and pendant codes become calls to the axes, spindle and tool
 * changer, and a timer tick refreshes the read-outs and reports faults. The mouse path goes from
 * leftButtonDown through press to pressAction, and ends in release or, when the press is broken
 * off, in stopHeldButton. The pendant has its own press and release pair but shares the selected
 * speed with the mouse. Components are fetched from the machine at each use, so replaced ones are
 * picked up. busy_ and acting_ keep a nested tick from servicing the machine.
 */
#include "ui/manual/manual_control_window.h"

#include "machine/machine.h"
#include "nc/vocabulary.h"
#include "platform/message_box.h"
#include "settings/settings.h"
#include "ui/manual/manual_buttons.h"
#include "ui/shell/system_colours.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ruvize {
namespace {

using namespace manual;

const FontRequest kReadoutFont{"Arial", 15, false};

// Corners of a group frame; x2 and y2 are the last pixels drawn, not one past them.
struct Group {
    int x1, y1, x2, y2;
};
constexpr Group kAlwaysGroups[] = {{35, 3, 225, 137},
                                   {239, 3, 320, 112},
                                   {334, 3, 404, 137},
                                   {35, 151, 225, 196},
                                   {239, 151, 379, 196}};
constexpr Group kTurretGroups[] = {{5, 210, 455, 255}, {5, 260, 455, 305}};

int truncatedToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, -limit, limit)));
}

} // namespace

ManualControlWindow::ManualControlWindow(WindowHost &host, Machine &machine, MessageBoxes &messages,
                                         ButtonPictureSource &pictures, bool inchProgram,
                                         std::function<void()> close)
    : Window(host), machine_(machine), messages_(messages), close_(std::move(close))
{
    host.setCaption(kCaption);
    // images_ is filled in table order because drawButton indexes it with the button number.
    for (const ButtonPlace &button : kButtons) {
        std::optional<Raster> picture = pictures.picture(button.picture);
        // A missing picture leaves a plain button rather than no button.
        images_.push_back(std::make_unique<ButtonImages>(
            picture ? *picture : Raster(kPictureWidth, kPictureHeight, kWhitePixel)));
    }
    unitsButton_ = inchProgram ? kInch : kMillimetre;
    startService();
}

// Shared by the constructor and componentsReplaced, so new components start from the same state as
// a newly opened window.
void ManualControlWindow::startService()
{
    MachineConfiguration &slots = machine_.components();
    slots.interface().Reset();
    machine_.fault().clear();
    slots.spindle().MeasureSpeed(0.5);
    // A pendant button held while the window opens does nothing until it changes.
    lastPendantCode_ = slots.pendant().ReadButtons();
}

void ManualControlWindow::componentsReplaced()
{
    // The held press ends before the service restarts, and the repaint comes last because the new
    // tool changer decides which turret buttons exist.
    stopHeldButton();
    startService();
    refresh();
}

ManualControlWindow::~ManualControlWindow()
{
    // Every way of closing the window ends here, so the machine must outlive the window.
    stopMachine();
}

void ManualControlWindow::stopMachine()
{
    MachineConfiguration &slots = machine_.components();
    slots.axes().Stop();
    slots.spindle().Stop();
    slots.toolChanger().Stop();
}

bool ManualControlWindow::automaticChanger()
{
    return machine_.components().toolChanger().IsAutomatic() > 0;
}

// The range test also guards the table lookups in drawButton, which lets callers pass a turret
// button that is absent, as the pendant code does.
bool ManualControlWindow::exists(int button)
{
    return button >= 0 && button < kButtonCount && (!turretOnly(button) || automaticChanger());
}

void ManualControlWindow::drawButton(int button, Look look)
{
    if (!exists(button))
        return;
    const ButtonPlace &b = kButtons[button];
    const int right = b.left + kPictureWidth;
    const int bottom = b.top + kPictureHeight;
    canvas().fillRect({b.left, b.top, right, bottom}, kButtonFace);
    if (look != kNormal) {
        // Raised and pressed use the same four edges with light and dark swapped.
        const Pixel light = look == kRaised ? kWhitePixel : kButtonShadow;
        const Pixel dark = look == kRaised ? kButtonShadow : kWhitePixel;
        canvas().fillRect({b.left, b.top, b.left + 1, bottom}, light);
        canvas().fillRect({b.left, b.top, right, b.top + 1}, light);
        canvas().fillRect({b.left, bottom - 1, right, bottom}, dark);
        canvas().fillRect({right - 1, b.top, right, bottom}, dark);
    }
    // The pressed picture moves down and right by one pixel and is cut, not scaled.
    const int d = look == kPressed ? 1 : 0;
    // A pressed picture is drawn 48 by 33 pixels, one pixel in from the left and top.
    drawButtonImages(canvas().raster(), *images_[button], b.left + d, b.top + d,
                     kPictureWidth - 2 * d, kPictureHeight - 2 * d);
    canvas().flush();
}

// Gives a button the look it has when neither held nor hovered over; the selected speed and units
// buttons stay sunken to show the choice.
void ManualControlWindow::drawAtRest(int button)
{
    const bool selected = button == speedButton_ || button == unitsButton_;
    drawButton(button, selected ? kPressed : kNormal);
}

void ManualControlWindow::drawGroove(int x1, int y1, int x2, int y2)
{
    auto frame = [this](int l, int t, int r, int b, Pixel topLeft, Pixel bottomRight) {
        canvas().fillRect({l, t, r + 1, t + 1}, topLeft);
        canvas().fillRect({l, t, l + 1, b + 1}, topLeft);
        canvas().fillRect({l, b, r + 1, b + 1}, bottomRight);
        canvas().fillRect({r, t, r + 1, b + 1}, bottomRight);
    };
    // Two nested frames with opposite colours make the line look engraved. The + 1 in the lambda
    // turns inclusive corners into the exclusive ones fillRect gets.
    frame(x1, y1, x2, y2, kButtonShadow, kWhitePixel);
    frame(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kWhitePixel, kButtonShadow);
}

void ManualControlWindow::writeRow(int row, const std::string &text)
{
    // Row 0 starts at y 10 and row 4 at y 90, the same formula refresh uses for the boxes. The
    // cleared area lies inside the box, so its border survives each update.
    const int y = 20 * row + 10;
    canvas().fillRect({247, y + 1, 312, y + 13}, kButtonFace);
    canvas().selectFont(kReadoutFont);
    const Pixel colour = row == 0 ? pixelOf(machine_.settings().colourOf(8)) : kButtonText;
    canvas().drawText(248, y, text, colour);
    canvas().flush();
}

void ManualControlWindow::writePosition(int row, char axis, double value, bool homed)
{
    char text[64];
    // The question mark marks a position that is not yet homed: 12.5 on X reads "X12.50?".
    std::snprintf(text, sizeof text, "%c%.*f%c", axis, positionDecimals_, value, homed ? ' ' : '?');
    writeRow(row, text);
    // Kept in display units so that refresh can repaint without asking the axes. Rows 1 to 3 map
    // to entries 0 to 2; another row would write outside the array.
    shown_[row - 1] = value;
    shownHomed_ = homed;
}

void ManualControlWindow::refresh()
{
    canvas().fillRect({0, 0, width(), height()}, kButtonFace);
    for (const Group &g : kAlwaysGroups)
        drawGroove(g.x1, g.y1, g.x2, g.y2);
    if (automaticChanger())
        for (const Group &g : kTurretGroups)
            drawGroove(g.x1, g.y1, g.x2, g.y2);
    for (int row = 0; row < 5; ++row) {
        const int y = 20 * row + 10;
        canvas().fillRect({246, y, 316, y + 1}, kButtonShadow);
        canvas().fillRect({246, y, 247, y + 15}, kButtonShadow);
        canvas().fillRect({246, y + 14, 316, y + 15}, kWhitePixel);
        canvas().fillRect({315, y, 316, y + 15}, kWhitePixel);
    }
    writeRow(0, "S" + std::to_string(shownSpeed_));
    writePosition(1, 'X', shown_[0], shownHomed_);
    writePosition(2, 'Y', shown_[1], shownHomed_);
    writePosition(3, 'Z', shown_[2], shownHomed_);
    char tool[16];
    std::snprintf(tool, sizeof tool, shownTool_ == 0 ? "T??" : "T%2.2d", shownTool_);
    writeRow(4, tool);
    for (int button = 0; button < kButtonCount; ++button) {
        if (!exists(button))
            continue;
        drawAtRest(button);
        // A long repaint must not starve the board.
        machine_.components().interface().Poll();
    }
}

// Moves the choice within one group, speed or units, passed by reference. Only the old button is
// redrawn, since leftButtonDown has already drawn the new one pressed and drawAtRest keeps it so.
void ManualControlWindow::select(int &group, int button)
{
    if (group == button)
        return;
    const int previous = group;
    group = button;
    drawButton(previous, kNormal);
}

void ManualControlWindow::press(int button)
{
    acting_ = true;
    pressAction(button);
    acting_ = false;
}

void ManualControlWindow::pressAction(int button)
{
    MachineConfiguration &slots = machine_.components();
    AxesComponent &axes = slots.axes();
    SpindleComponent &spindle = slots.spindle();
    ToolChangerComponent &changer = slots.toolChanger();
    // Read before the switch, so a speed button pressed now affects the next jog, not one already
    // started.
    const double level = jogLevel();
    switch (button) {
    case kXPlus:
        axes.JogX(level);
        break;
    case kXMinus:
        axes.JogX(-level);
        break;
    case kYPlus:
        axes.JogY(-level);
        break;
    case kYMinus:
        axes.JogY(level);
        break;
    case kZMinus:
        axes.JogZ(-level);
        break;
    case kZPlus:
        axes.JogZ(level);
        break;
    case kHome:
        axes.Home();
        break;
    case kInch:
    case kMillimetre:
        select(unitsButton_, button);
        break;
    case kTurretFirst:
        changer.Initialise();
        break;
    case kTurretPrevious:
        changer.PreviousPosition();
        break;
    case kTurretNext:
        changer.NextPosition();
        break;
    case kSpindleMinus:
        spindle.Jog(-1.0);
        break;
    case kSpindleStop:
        spindle.Stop();
        break;
    case kSpindlePlus:
        spindle.Jog(1.0);
        break;
    case kRapid:
    case kFeedTimesFour:
    case kFeed:
        select(speedButton_, button);
        break;
    case kArmIn:
        // Both arm movements orient the spindle first.
        spindle.Orient();
        changer.ArmIn();
        break;
    case kArmOut:
        spindle.Orient();
        changer.ArmOut();
        break;
    case kReleaseGrab:
        changer.Release();
        break;
    case kSetEmpty:
        changer.ForgetTool();
        break;
    default:
        if (button >= kFirstTool && button <= kLastTool) {
            // A tool change needs homed axes. Otherwise only the fault is set here, and a later
            // timerTick shows it.
            if (axes.IsHomed() != 0)
                changer.ChangeTool(button - 22);
            else
                machine_.fault().set(kNotHomed);
        }
        break;
    }
}

// Ends only what lasts as long as the press, the axis and spindle jogs. Homing, arm moves and tool
// changes have nothing to stop here.
void ManualControlWindow::stopPart(int button)
{
    MachineConfiguration &slots = machine_.components();
    switch (button) {
    case kXPlus:
    case kXMinus:
        slots.axes().JogX(0);
        break;
    case kYPlus:
    case kYMinus:
        slots.axes().JogY(0);
        break;
    case kZMinus:
    case kZPlus:
        slots.axes().JogZ(0);
        break;
    case kSpindleMinus:
    case kSpindlePlus:
        slots.spindle().Jog(0);
        break;
    default:
        break;
    }
}

// The full end of a press, reached from a mouse release. Release on the way down is paired with
// Grab on the way up; stopHeldButton calls only stopPart and so sends no Grab.
void ManualControlWindow::release(int button)
{
    stopPart(button);
    if (button == kReleaseGrab) {
        acting_ = true;
        machine_.components().toolChanger().Grab();
        acting_ = false;
    }
}

void ManualControlWindow::leftButtonDown(int x, int y, const InputState &)
{
    // A second press while one is held only ends the held one: nothing starts blind.
    if (pressed_ >= 0) {
        stopHeldButton();
        return;
    }
    const int button = hitButton(x, y, automaticChanger());
    if (button < 0)
        return;
    // pressed_ and the capture are set before the action starts, so a mouse release handled during
    // the action finds the button to end.
    pressed_ = button;
    host().captureMouse();
    drawButton(button, kPressed);
    press(button);
}

void ManualControlWindow::leftButtonUp(int, int, const InputState &)
{
    host().releaseMouse();
    // Exit acts on the release, not the press, so moving off all buttons first cancels it. The
    // handler returns at once because nothing is left to redraw or stop.
    if (pressed_ == kExit) {
        pressed_ = -1;
        if (close_)
            close_();
        return;
    }
    // The press may already have been ended by stopHeldButton; its mouse release then has nothing
    // to do.
    if (pressed_ < 0)
        return;
    const int button = pressed_;
    drawAtRest(button);
    if (hover_ >= 0)
        drawAtRest(hover_);
    release(button);
    pressed_ = -1;
    hover_ = -1;
}

void ManualControlWindow::stopHeldButton()
{
    if (pressed_ < 0)
        return;
    const int button = pressed_;
    // Cleared before the capture is let go, so a nested call returns at once instead of stopping
    // the button twice.
    pressed_ = -1;
    hover_ = -1;
    host().releaseMouse();
    drawAtRest(button);
    stopPart(button);
}

void ManualControlWindow::mouseMove(int x, int y, const InputState &)
{
    const int button = hitButton(x, y, automaticChanger());
    if (pressed_ >= 0) {
        // Moving onto another button keeps the press; off all buttons ends it.
        if (button < 0)
            stopHeldButton();
        return;
    }
    // The hover look changes only on entering a different button, which avoids a redraw at every
    // mouse move.
    if (button >= 0 && button != hover_) {
        if (hover_ >= 0)
            drawAtRest(hover_);
        hover_ = button;
        drawButton(button, kRaised);
    }
}

void ManualControlWindow::timerTick()
{
    if (busy_ || acting_)
        return;
    // Without the capture the mouse release may go elsewhere, so the press ends here rather than
    // leaving a jog running.
    if (pressed_ >= 0 && !host().holdsMouseCapture())
        stopHeldButton();
    MachineConfiguration &slots = machine_.components();
    AxesComponent &axes = slots.axes();
    axes.UpdateJog();
    // Only the display is converted; the axes keep their own unit, and a units button shows its
    // effect at the next tick.
    const double f = unitsButton_ == kMillimetre ? 1.0 : kInchesPerMillimetre;
    writePosition(1, 'X', axes.GetX() * f, axes.IsHomed() != 0);
    writePosition(2, 'Y', axes.GetY() * f, axes.IsHomed() != 0);
    writePosition(3, 'Z', axes.GetZ() * f, axes.IsHomed() != 0);
    slots.spindle().UpdateJog();
    const double speed = slots.spindle().MeasureSpeed(0);
    // With no new reading the last speed stays on display.
    if (speed != SpindleComponent::kNoReading) {
        shownSpeed_ = truncatedToInt(speed);
        writeRow(0, "S" + std::to_string(shownSpeed_));
    }
    shownTool_ = slots.toolChanger().CurrentTool();
    char tool[16];
    std::snprintf(tool, sizeof tool, shownTool_ == 0 ? "T??" : "T%2.2d", shownTool_);
    writeRow(4, tool);
    servicePendant();
    slots.interface().CheckEmergencyStop();

    MachineFault &fault = machine_.fault();
    // Checked after all servicing, so a fault set by one of the calls above is reported in the
    // same tick.
    if (!fault.pending())
        return;
    // The message box can let further ticks in; this flag turns them away, so the same fault does
    // not open a second box.
    busy_ = true;
    const MessageAnswer answer =
        messages_.show(fault.text(), kFaultCaption, MessageIcon::None, MessageButtons::OkCancel);
    if (answer == MessageAnswer::Cancel) {
        // The window goes; the fault stays for whoever looks next.
        if (close_)
            close_();
        return;
    }
    busy_ = false;
    // The machine is stopped before the emergency stop is reset, and the fault is cleared last.
    stopMachine();
    // The operator has seen it: a latched emergency stop lets go once the chain is closed.
    slots.interface().ResetEmergencyStop();
    fault.clear();
}

// Does not look at busy_ or acting_, so a jog can still be watched while timerTick holds back.
bool ManualControlWindow::watchJog()
{
    return machine_.components().axes().WatchJog() != 0;
}

// Acts on changes only, so a held pendant button starts its action once. A direct change from code
// 5 to 6 first stops the X jog and then starts it the other way.
void ManualControlWindow::servicePendant()
{
    const int code = machine_.components().pendant().ReadButtons();
    if (code == lastPendantCode_)
        return;
    releasePendant(lastPendantCode_);
    // Stored before the action, so a nested call that reads the same code does not start it again.
    lastPendantCode_ = code;
    pressPendant(code);
}

void ManualControlWindow::pressPendant(int code)
{
    MachineConfiguration &slots = machine_.components();
    AxesComponent &axes = slots.axes();
    const double level = jogLevel();
    // Draws both buttons, unlike select, because no mouse press has drawn the new one. The old one
    // comes first, so choosing the current speed again still ends pressed.
    auto selectSpeed = [this](int button) {
        const int previous = speedButton_;
        speedButton_ = button;
        drawButton(previous, kNormal);
        drawButton(button, kPressed);
    };
    switch (code) {
    case 1:
        axes.JogZ(-level);
        break;
    case 2:
        axes.JogZ(level);
        break;
    case 3:
        axes.JogY(level);
        break;
    case 4:
        axes.JogY(-level);
        break;
    case 5:
        axes.JogX(level);
        break;
    case 6:
        axes.JogX(-level);
        break;
    case 7:
        selectSpeed(kFeed);
        break;
    case 8:
        selectSpeed(kFeedTimesFour);
        break;
    case 9:
        selectSpeed(kRapid);
        break;
    case 10:
        slots.spindle().Jog(-1.0);
        break;
    case 11:
        slots.spindle().Stop();
        break;
    case 12:
        slots.spindle().Jog(1.0);
        break;
    case 13:
        slots.mCodes().DoMCode(8);
        break;
    case 14:
        slots.mCodes().DoMCode(9);
        break;
    case 19:
        slots.toolChanger().NextPosition();
        break;
    case 20:
        slots.toolChanger().PreviousPosition();
        break;
    case 21:
        drawButton(kHome, kPressed);
        axes.Home();
        break;
    default:
        break;
    }
}

// Undoes a pendant code: jogs get level 0, while codes 11 and 19 to 21 only have their button
// redrawn. Codes missing here, such as the speed choices, need no undoing.
void ManualControlWindow::releasePendant(int code)
{
    MachineConfiguration &slots = machine_.components();
    switch (code) {
    case 1:
    case 2:
        slots.axes().JogZ(0);
        drawAtRest(code == 1 ? kZMinus : kZPlus);
        break;
    case 3:
    case 4:
        slots.axes().JogY(0);
        drawAtRest(code == 3 ? kYPlus : kYMinus);
        break;
    case 5:
    case 6:
        slots.axes().JogX(0);
        drawAtRest(code == 5 ? kXPlus : kXMinus);
        break;
    case 10:
    case 12:
        slots.spindle().Jog(0);
        drawAtRest(code == 10 ? kSpindleMinus : kSpindlePlus);
        break;
    case 11:
        drawAtRest(kSpindleStop);
        break;
    case 19:
        drawAtRest(kTurretNext);
        break;
    case 20:
        drawAtRest(kTurretPrevious);
        break;
    case 21:
        drawAtRest(kHome);
        break;
    default:
        break;
    }
}

} // namespace ruvize
