/*
 * Brings the mill to the state that the skipped lines leave before a run starts part-way through a
 * program. plan takes a snapshot of the modal state and the executor, describe words it for
 * confirmation, and carryOut performs it. plan has to come first, since carryOut changes the
 * executor's position that the snapshot was taken from. The texts and the motion both follow the
 * flags set by plan, so they agree.
 */
#include "interpreter/line_start.h"

#include "interpreter/modal_state.h"
#include "interpreter/motion_executor.h"
#include "machine/machine.h"

#include <cstdio>

namespace ruvize {
namespace {

// A length in the program's units with their usual decimals.
std::string length(double millimetres, Units units)
{
    char text[64];
    if (units == Units::Inches)
        std::snprintf(text, sizeof text, "%.3f", millimetres * kInchesPerMillimetre);
    else
        std::snprintf(text, sizeof text, "%.2f", millimetres);
    return text;
}

} // namespace

LineStart LineStart::plan(MotionExecutor &executor, const ModalState &modal, std::size_t line)
{
    LineStart start;
    start.line = line;
    start.tool = executor.currentTool();
    // Tool 0 means that the program has none in the spindle, so whatever the changer holds stays
    // there.
    start.changeTool = start.tool != 0 &&
                       executor.machine().components().toolChanger().CurrentTool() != start.tool;
    start.spindleDirection = modal.spindleDirection;
    start.spindleSpeed = modal.spindleSpeed;
    start.coolant = modal.coolantOn;
    start.start = executor.toolPosition();
    // Machine Z = Z - G50 Z - (negated length offset): the retract height in program terms.
    start.retractZ =
        executor.g50Position().z + executor.currentToolNegatedLengthOffset() - kRetractBelowHome;
    start.feed = modal.feed;
    start.feedMode = modal.feedMode;
    // Feed per revolution times speed gives feed per minute: 0.2 at S1000 is 200. The limits apply
    // to this product, not to the F word.
    const double effective =
        start.feedMode == FeedMode::PerRevolution ? start.feed * start.spindleSpeed : start.feed;
    start.programFeed = effective >= executor.minimumFeed() && effective <= executor.maximumFeed();
    return start;
}

std::string LineStart::describe(Units units) const
{
    // `line` counts from 0, the text from 1.
    std::string text = "The run starts at line " + std::to_string(line + 1) +
                       ". Before it the mill will:\n- reset the interface and home the axes\n";
    if (changeTool) {
        char name[16];
        std::snprintf(name, sizeof name, "T%2.2d", tool);
        text += std::string("- change the tool to ") + name + "\n";
    }
    if (spindleDirection != 0)
        text += "- start the spindle: S" + std::to_string(spindleSpeed) +
                (spindleDirection > 0 ? " M03" : " M04") + "\n";
    if (coolant)
        text += "- switch the coolant on (M08)\n";
    text += "- move Z up to the retract height, then to X" + length(start.x, units) + " Y" +
            length(start.y, units) + " at rapid\n";
    text += "- move Z down to Z" + length(start.z, units) + " at F";
    if (programFeed)
        text +=
            length(feed, units) + (feedMode == FeedMode::PerRevolution ? " per revolution" : "");
    else
        text += length(kApproachFeed, units) + " (no feed is programmed yet)";
    return text + "\nStart the run?";
}

// The order matters: homing comes first, then the tool, then spindle and coolant, and the descent
// last. A fault is checked between the stages so that no later one starts after it.
bool LineStart::carryOut(MotionExecutor &executor) const
{
    MachineConfiguration &components = executor.machine().components();
    components.interface().Reset();
    components.axes().Home();
    if (executor.faultPending())
        return false;
    if (changeTool) {
        components.toolChanger().ChangeTool(tool);
        if (executor.faultPending())
            return false;
    }
    if (spindleDirection != 0)
        executor.spindle(spindleDirection, spindleSpeed);
    if (coolant)
        executor.coolant(true);
    if (executor.faultPending())
        return false;

    // Wherever the changer or the homing left it, the tool first rises straight up.
    AxesComponent &axes = components.axes();
    const Point3 &g50 = executor.g50Position();
    // Turns the machine's axis positions into program coordinates: an axis at X5 with a G50 X of
    // 10 stands at X15.
    executor.placeTool({axes.GetX() + g50.x, axes.GetY() + g50.y,
                        axes.GetZ() + g50.z + executor.currentToolNegatedLengthOffset()});
    const Point3 now = executor.toolPosition();
    // Rises at the present X and Y and crosses only at the retract height, so the tool does not
    // travel sideways low down.
    executor.rapidTo(now.x, now.y, retractZ);
    executor.rapidTo(start.x, start.y, retractZ);
    const double effective = feedMode == FeedMode::PerRevolution ? feed * spindleSpeed : feed;
    executor.feedTo(start.x, start.y, start.z, programFeed ? effective : kApproachFeed);
    return !executor.faultPending();
}

} // namespace ruvize
