/*
 * Turns the toolbar's commands into lines of NC code. A command asks for its settings in a dialog
 * where it has any, then for positions through the locator, has the line builders make the text
 * and hands that to insert(), the one way into the program here. Settings are asked once per use
 * and hold for all positions located after them; cancelling the settings dialog ends the command
 * with nothing inserted. The dialog and the line builders get the same units, so a number is
 * written in the units it was typed in. What is remembered between uses lives in memory_, which
 * the dialogs read and update.
 */
#include "ui/commands/wizard_tools.h"

#include "document/nc_program.h"
#include "document/undo_step.h"
#include "ui/dialogs/tools_dialog.h"
#include "ui/shell/application.h"
#include "wizards/block_inserters.h"
#include "wizards/contour.h"
#include "wizards/contour_chain.h"
#include "wizards/pocket_drill.h"

namespace ruvize {

namespace {

// The mask of what may be picked for a profile by hand: both bits are set, so lines and arcs are
// taken alike.
constexpr int kLinesAndArcs = kLineKind | kArcKind;

WizardUnits unitsOf(const NcProgram &program)
{
    return WizardUnits::of(program.units());
}

} // namespace

void WizardTools::insert(const std::vector<std::string> &lines)
{
    // The lines go below the editor's caret line; without an editor none of them goes in.
    const EditorView *editor = context_.application.documentViews().windows().editor;
    if (!editor)
        return;
    int at = editor->caretLine() + 1;
    // Undo takes them all back at once. The lines are far shorter than a stored line.
    UndoStep step(context_.program);
    // A refused line ends the loop, so no later line of the block goes in without the one before
    // it. The lines already in are not taken out here.
    for (const std::string &text : lines)
        if (!context_.program.insertLineAt(at++, text, LineNumbering::Numbered))
            return;
}

void WizardTools::defineIfUnused(int tool)
{
    // Tools are numbered from 1 and the table from 0, so tool 3 is entry 2. The number must be at
    // least 1; it is not checked here.
    if (context_.program.toolTable()[tool - 1].type == ToolType::NotUsed)
        editTools(context_.dialogs, context_.program, tool);
}

void WizardTools::initialize()
{
    std::optional<InitializeValues> values =
        askInitialize(context_.dialogs, context_.program.units(), memory_);
    if (!values)
        return;
    // The units change before the Tools dialog can open, so that it works on a program already in
    // the units chosen.
    context_.program.setUnits(values->units);
    defineIfUnused(values->tool.tool);
    // The G50 and feed numbers were typed in the units just chosen, and carry their decimals.
    insert(initializeLines(*values, WizardUnits::of(values->units)));
}

void WizardTools::terminate()
{
    insert(terminateLines());
}

void WizardTools::toolChange()
{
    const WizardUnits units = unitsOf(context_.program);
    std::optional<ToolChangeValues> values = askToolChange(context_.dialogs, units);
    if (!values)
        return;
    // The tool is offered for definition before its change is inserted. What the user does in that
    // dialog is not looked at: the lines go in either way.
    defineIfUnused(values->tool);
    insert(toolChangeLines(*values, units));
}

void WizardTools::rapid()
{
    const WizardUnits units = unitsOf(context_.program);
    // Each point is inserted as soon as it is located, in an undo step of its own. A prompt that
    // fails ends the command and keeps the lines of the earlier points.
    while (std::optional<Point3> at = locator().locatePoint("Locate the point to rapid to"))
        insert({rapidLine(*at, units)});
}

void WizardTools::feed()
{
    const WizardUnits units = unitsOf(context_.program);
    std::optional<double> feed = askFeed(context_.dialogs, units, memory_);
    if (!feed)
        return;
    // One feed serves all points of this use; to change it the command has to be started again.
    while (std::optional<Point3> at = locator().locatePoint("Locate the point to feed to"))
        insert({feedLine(*at, *feed, units)});
}

void WizardTools::comment()
{
    // Each use starts empty, so that OK from habit never inserts an old comment again; within
    // one use the dialog comes back with the text just inserted.
    std::string text;
    while (askComment(context_.dialogs, text))
        insert({commentLine(text)});
}

void WizardTools::programmedHalt()
{
    insert({programmedHaltLine()});
}

// Each turn of the outer loop makes one profile: enter point, start point, the chain of entities,
// exit point, then the lines. Nothing is inserted until all four are there, so giving up halfway
// leaves the program as it was. A failed enter prompt ends the command.
void WizardTools::contour()
{
    const WizardUnits units = unitsOf(context_.program);
    std::optional<ContourChoice> choice = askContour(context_.dialogs, units, memory_);
    if (!choice)
        return;
    NcProgram &program = context_.program;
    while (std::optional<Point3> enter = locator().locatePoint("Locate the rapid enter point")) {
        std::optional<Point3> start =
            locator().locatePointFrom("Locate the start of the profile", *enter, BandKind::Line);
        // Without a start point the loop goes back to the enter point; the settings are kept and
        // not asked again.
        if (!start)
            continue;
        // The chain is made anew for each profile, so its entities stay marked no longer than this
        // turn of the loop.
        ContourChain chain(program, *start);
        bool lost = false;
        if (choice->chainEntities) {
            const bool chained = chain.chainAutomatically([this](CadEntity &) {
                const int answer = askChainConfirmation(context_.dialogs);
                // Any answer other than OK and No counts as Cancel, including the 0 of the Cancel
                // button and a dialog that could not be shown.
                return answer == kOkId        ? ChainAnswer::Yes
                       : answer == kChainNoId ? ChainAnswer::No
                                              : ChainAnswer::Cancel;
            });
            // Failed chaining ends the whole command, not just this profile. The loop over picked
            // entities below ends differently: a failed prompt there closes the profile and goes
            // on to the exit point.
            if (!chained)
                return;
        } else {
            while (std::optional<LocatedEntity> picked = locator().locateEntityFrom(
                       "Locate the next entity on the profile", chain.position(), kLinesAndArcs)) {
                // The prompt waits for the user, who may undo drawn entities meanwhile. The chain
                // is therefore checked after each pick and before it is used again; once it is
                // lost, the profile is dropped and the user is asked for a new enter point.
                if (!chain.keepIfAllDrawn()) {
                    lost = true;
                    break;
                }
                // A pick may hit nothing, or an entity that has gone since. Both are passed over
                // before the pointer is followed, and the prompt comes again.
                if (!picked->entity || !locator().stillDrawn(picked->entity))
                    continue;
                // An entity that is refused costs only a message: the loop goes on and the user
                // may pick another.
                switch (chain.pick(*picked->entity)) {
                case ContourChain::Pick::Appended:
                    break;
                case ContourChain::Pick::AlreadyUsed:
                    program.messages().inform("Entity is already used.", MessageIcon::Error);
                    break;
                case ContourChain::Pick::NotConnected:
                    program.messages().inform("Not connected to previous position",
                                              MessageIcon::Information, "Profile");
                    break;
                }
            }
        }
        if (lost)
            continue;
        std::optional<Point3> exit = locator().locatePoint("Locate the rapid exit point");
        // An entity of the chain undone meanwhile leaves nothing to follow (and must not be
        // unmarked when the chain goes).
        const bool intact = chain.keepIfAllDrawn();
        // The chain is checked even if the exit prompt failed, because its destructor still runs.
        // The lines need both the exit point and an intact chain.
        if (exit && intact)
            insert(contourLines(choice->settings, {*enter, *start, chain.path(), *exit}, units));
    }
}

void WizardTools::pocket()
{
    const WizardUnits units = unitsOf(context_.program);
    std::optional<PocketChoice> choice = askPocket(context_.dialogs, units, memory_);
    if (!choice)
        return;
    switch (choice->shape) {
    case kCircularPocket:
        circularPockets(*choice, units);
        break;
    case kTriangularPocket:
        triangularPockets(*choice, units);
        break;
    // Any shape that is neither circular nor triangular is cut as a rectangle.
    default:
        rectangularPockets(*choice, units);
    }
}

void WizardTools::rectangularPockets(const PocketChoice &choice, const WizardUnits &units)
{
    while (std::optional<Point3> a =
               locator().locatePoint("Locate the first corner of the rectangular pocket")) {
        // If the second corner is not given, the loop asks for a first corner again; it takes a
        // failed first prompt to leave the command.
        if (std::optional<Point3> b = locator().locatePointFrom(
                "Locate the second corner of the rectangular pocket", *a, BandKind::Line))
            insert(rectangularPocketLines(choice.settings, *a, *b, units));
    }
}

void WizardTools::circularPockets(const PocketChoice &choice, const WizardUnits &units)
{
    while (std::optional<Point3> origin =
               locator().locatePoint("Locate the origin of the circular pocket")) {
        std::optional<Point3> on = locator().locatePointFrom(
            "Locate the circumference point of the circular pocket", *origin, BandKind::Line);
        if (!on)
            continue;
        // The cycle starts on the circumference and cannot cut a circle of no radius.
        if (!circularPocketCuttable(*origin, *on, units)) {
            context_.program.messages().inform("The circumference point is the origin",
                                               MessageIcon::Information, "Pocket");
            continue;
        }
        insert(circularPocketLines(choice.settings, *origin, *on, units));
    }
}

void WizardTools::triangularPockets(const PocketChoice &choice, const WizardUnits &units)
{
    while (std::optional<Point3> a =
               locator().locatePoint("Locate the first corner of the triangular pocket")) {
        std::optional<Point3> b = locator().locatePointFrom(
            "Locate the second corner of the triangular pocket", *a, BandKind::Line);
        // A missing second corner drops this triangle before the third is asked for, and the loop
        // starts the next one.
        if (!b)
            continue;
        if (std::optional<Point3> c = locator().locatePointFrom(
                "Locate the third corner of the triangular pocket", *a, BandKind::Line))
            insert(triangularPocketLines(choice.settings, *a, *b, *c, units));
    }
}

void WizardTools::drill()
{
    const WizardUnits units = unitsOf(context_.program);
    std::optional<DrillSettings> settings = askDrill(context_.dialogs, units, memory_);
    if (!settings)
        return;
    // The first hole gets the full cycle line and the later ones the shorter repeat: three holes
    // make one cycle line and two repeats. The flag belongs to one use of the command, so a new
    // use starts with a full cycle line again.
    bool first = true;
    while (std::optional<Point3> hole = locator().locatePoint("Locate the drill position")) {
        insert({first ? drillCycleLine(*settings, *hole, units)
                      : drillRepeatLine(*settings, *hole, units)});
        first = false;
    }
}

std::vector<ToolbarButton> WizardTools::buttons()
{
    // Binds a command to this object. The buttons hold a plain pointer to it, so it must outlive
    // them and must not be moved.
    const auto post = [this](void (WizardTools::*command)()) {
        return [this, command] { (this->*command)(); };
    };
    return {
        {"Initialize_bitmap", "Initialize", "Insert initialization gcodes",
         post(&WizardTools::initialize)},
        {"Terminate_bitmap", "Terminate", "Insert termination gcodes",
         post(&WizardTools::terminate)},
        {"Tool_bitmap", "Tool change", "Insert tool change gcodes", post(&WizardTools::toolChange)},
        {"Rapid_bitmap", "Rapid     G00", "Insert linear rapid movement gcode",
         post(&WizardTools::rapid)},
        {"Feed_bitmap", "Feed     G01", "Insert linear feed gcode", post(&WizardTools::feed)},
        {"Profile_bitmap", "Profile     G01/G02/G03", "Insert linear and circular feed gcodes",
         post(&WizardTools::contour)},
        {"Pocket_bitmap", "Pocket", "Insert pocket gcodes", post(&WizardTools::pocket)},
        {"Drill_bitmap", "Drill     G73/G76/G81/G82/G83/G84/G85/G86/G89", "Insert drilling gcodes",
         post(&WizardTools::drill)},
        {"Comment_bitmap", "Comment", "Insert comment", post(&WizardTools::comment)},
        {"ProgrammedHalt_bitmap", "Programmed halt     M00", "Insert programmed halt gcodes",
         post(&WizardTools::programmedHalt)},
    };
}

} // namespace ruvize
