/*
 * Runs the interactive drawing tools: each one prompts through the locator and turns the answers
 * into new, changed or deleted entities of the program, or into a new view of the canvas. Geometry
 * comes from construction functions whose results are tested where they can be empty, so a failed
 * construction leaves the drawing as it was. An empty answer to a later prompt drops the picks
 * made so far and returns to the first prompt. The two radius tools first go through askRadius,
 * which converts between millimetres and program units. buttons() binds each tool to a toolbar
 * entry.
 */
#include "ui/commands/drawing_tools.h"

#include "cad/cad_point.h"
#include "cad/constructions.h"
#include "document/cad_edit.h"
#include "document/nc_program.h"
#include "document/undo_step.h"
#include "ui/canvas/simulation_window.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/dialogs/option_dialogs.h"
#include "ui/shell/application.h"

#include <memory>

namespace ruvize {
namespace {

constexpr int kLineMask = kLineKind;
constexpr int kArcMask = kArcKind;
constexpr int kLineOrArcMask = kLineKind | kArcKind;
// A trim boundary may also be a bare position, which is why this mask adds kPickFreePosition to
// lines and arcs.
constexpr int kBoundaryMask = kLineKind | kArcKind | kPickFreePosition;
constexpr int kAnyEntityMask = kLineKind | kArcKind | kPointKind;

// The edit gets id 100 here, and askRadius binds its number field to 100 and its spin field to
// 1100. Change these ids together.
void registerRadiusTemplate(const char *name, const char *caption)
{
    DialogTemplate t{name, caption, 240, 90, {}};
    t.controls.push_back(label("Radius", 14, 18, 70));
    addSpinEdit(t, 100, 90, 14, 100);
    addOkCancel(t, 30, 54);
    registerDialogTemplate(t);
}

// Copies into the line just the ends that differ from the target, comparing all three coordinates
// exactly. With a line from (0,0,0) to (10,0,0) and a target ending at (6,0,0), the first test
// fails and only end 2 is set, to x = 6.
void applyLine(NcProgram &program, CadLine &line, const CadLine &target)
{
    // Both ends of a trimmed line are taken back together.
    UndoStep step(program);
    program.changeEntityInPlace(line, [&] {
        if (target.x1 != line.x1 || target.y1 != line.y1 || target.z1 != line.z1)
            setLineEnd(program, line, 1, target.x1, target.y1, target.z1);
        if (target.x2 != line.x2 || target.y2 != line.y2 || target.z2 != line.z2)
            setLineEnd(program, line, 2, target.x2, target.y2, target.z2);
    });
}

// Takes nothing but the two angles from the target, so centre and radius stay those of the arc in
// the program. One setter call carries both angles, so no UndoStep is opened here as in applyLine.
void applyArc(NcProgram &program, CadArc &arc, const CadArc &target)
{
    program.changeEntityInPlace(
        arc, [&] { setArcAngles(program, arc, target.startAngle, target.endAngle); });
}

} // namespace

void DrawingTools::insertPoint()
{
    while (std::optional<Point3> at = locator().locatePoint("Locate the position of the point"))
        context_.program.addEntity(std::make_unique<CadPoint>(at->x, at->y, at->z));
}

void DrawingTools::insertLine()
{
    // Two empty answers in a row leave the tool: the first ends the chain and asks for a new
    // start, the second ends this outer loop. Positions A, B, C, D in turn add the lines AB, BC
    // and CD.
    while (std::optional<Point3> start = locator().locatePoint("Locate the start of the line")) {
        Point3 from = *start;
        // Each end starts the next line, until the chain is ended.
        while (std::optional<Point3> end =
                   locator().locatePointFrom("Locate the end of the line", from, BandKind::Line)) {
            context_.program.addEntity(std::make_unique<CadLine>(from, *end));
            from = *end;
        }
    }
}

void DrawingTools::insertTangentLine()
{
    while (std::optional<LocatedEntity> first =
               locator().locateEntity("Locate the first tangent arc", kArcMask)) {
        std::optional<LocatedEntity> second =
            locator().locateEntityFrom("Locate the second tangent arc", first->point, kArcMask);
        // The first pick is held as a pointer while the second prompt runs. It must be checked to
        // be still in the drawing before the casts below read through it.
        if (!second || !locator().stillDrawn(first->entity))
            continue;
        const auto *a = dynamic_cast<const CadArc *>(first->entity);
        const auto *b = dynamic_cast<const CadArc *>(second->entity);
        if (!a || !b)
            continue;
        // Two circles can have up to four common tangents, so the picked points go along with the
        // arcs to select one of them.
        if (std::optional<CadLine> line = tangentLine(*a, first->point, *b, second->point))
            context_.program.addEntity(std::make_unique<CadLine>(*line));
    }
}

// A circle is stored as a CadArc, so fillet, trim and tangent picks that accept arcs accept
// circles too.
void DrawingTools::insertCircle()
{
    while (std::optional<Point3> origin =
               locator().locatePoint("Locate the origin of the circle")) {
        std::optional<Point3> rim = locator().locatePointFrom(
            "Locate a circumference point on the circle", *origin, BandKind::Line);
        if (rim)
            context_.program.addEntity(std::make_unique<CadArc>(circleThrough(*origin, *rim)));
    }
}

void DrawingTools::insertArc()
{
    // The three positions are taken in the order in which the arc runs, and the rubber band of the
    // last prompt starts at the middle point. An empty answer at either later prompt discards the
    // start as well.
    while (std::optional<Point3> start = locator().locatePoint("Locate the start of the arc")) {
        std::optional<Point3> middle =
            locator().locatePointFrom("Locate the middle of the arc", *start, BandKind::Line);
        if (!middle)
            continue;
        std::optional<Point3> end =
            locator().locatePointFrom("Locate the end of the arc", *middle, BandKind::Line);
        if (!end)
            continue;
        if (std::optional<CadArc> arc = arcThroughPoints(*start, *middle, *end))
            context_.program.addEntity(std::make_unique<CadArc>(*arc));
    }
}

// Lets the operator edit a radius kept in millimetres as a number in program units. In an inch
// program 5 mm is shown as about 0.197, and typing 0.5 stores 12.7 mm. The template is registered
// again at each call, before the Dialog looks it up by name.
bool DrawingTools::askRadius(const char *templateName, const char *caption, double &radius)
{
    registerRadiusTemplate(templateName, caption);
    const double shownPerMillimetre =
        context_.program.units() == Units::Inches ? kInchesPerMillimetre : 1.0;
    double shown = radius * shownPerMillimetre;
    Dialog dialog(templateName);
    // The limits 0.05 and 100000 apply to the number as shown, so in an inch program the smallest
    // radius is 0.05 inch, or 1.27 mm.
    RealField &field = dialog.addField<RealField>(100, shown, 1.0, 0.05, 100000.0);
    dialog.addField<SpinField>(1100, field);
    // The field edits the local number, so the caller's radius keeps its old value unless OK ends
    // the dialog.
    if (dialog.run(context_.dialogs) != kOkId)
        return false;
    radius = shown / shownPerMillimetre;
    return true;
}

void DrawingTools::insertArcByRadius()
{
    // The radius is asked once and serves every arc drawn until the tool ends. It stays in the
    // member as the proposal for the next use.
    if (!askRadius("ARCRADIUS_DIALOG", "Insert arc by radius", arcRadius_))
        return;
    while (std::optional<Point3> origin = locator().locatePoint("Locate the origin of the arc")) {
        std::optional<Point3> start =
            locator().locatePointFrom("Locate the start angle of the arc", *origin, BandKind::Line);
        if (!start)
            continue;
        // Both the start and the end prompt are banded from the origin, because these two
        // positions give angles; the distance from the origin is the radius already entered.
        std::optional<Point3> end =
            locator().locatePointFrom("Locate the end angle of the arc", *origin, BandKind::Line);
        if (!end)
            continue;
        if (std::optional<CadArc> arc = arcByRadius(*origin, arcRadius_, *start, *end))
            context_.program.addEntity(std::make_unique<CadArc>(*arc));
    }
}

void DrawingTools::insertFillet()
{
    if (!askRadius("ARCFILLET_DIALOG", "Insert fillet", filletRadius_))
        return;
    NcProgram &program = context_.program;
    while (std::optional<LocatedEntity> first =
               locator().locateEntity("Locate the first entity to fillet", kLineOrArcMask)) {
        std::optional<LocatedEntity> second =
            locator().locateEntity("Locate the second entity to fillet", kLineOrArcMask);
        // Besides a vanished first pick, the same entity picked twice is refused, since a fillet
        // needs two entities to join.
        if (!second || !locator().stillDrawn(first->entity) || first->entity == second->entity)
            continue;
        auto *line1 = dynamic_cast<CadLine *>(first->entity);
        auto *line2 = dynamic_cast<CadLine *>(second->entity);
        auto *arc1 = dynamic_cast<CadArc *>(first->entity);
        auto *arc2 = dynamic_cast<CadArc *>(second->entity);
        // The two trimmed lines and the fillet arc are one step of Undo.
        UndoStep step(program);
        // Stays empty when the construction finds no arc, and the test after the branches then
        // adds nothing. The UndoStep above lives for one turn of the loop and is opened after both
        // picks, so each fillet is undone separately.
        std::optional<CadArc> arc;
        if (line1 && line2) {
            // The fillet is worked out in full before either line is touched. When it does not
            // fit, both lines keep their ends.
            std::optional<LineFillet> fillet = filletLines(*line1, *line2, filletRadius_);
            if (!fillet)
                continue;
            const Point3 &t1 = fillet->firstTangent;
            const Point3 &t2 = fillet->secondTangent;
            // firstEnd and secondEnd are the end numbers setLineEnd expects, 1 or 2, so each line
            // is cut back at the end that meets the arc.
            program.changeEntityInPlace(
                *line1, [&] { setLineEnd(program, *line1, fillet->firstEnd, t1.x, t1.y, 0.0); });
            program.changeEntityInPlace(
                *line2, [&] { setLineEnd(program, *line2, fillet->secondEnd, t2.x, t2.y, 0.0); });
            arc = fillet->arc;
        } else if (line1 && arc2) {
            // A mixed pair is passed with the line first whatever the picking order; the last
            // argument is true when the line was picked first. Unlike the pair of lines, pairs
            // with an arc have no trimming step here.
            arc = filletLineArc(*line1, first->point, *arc2, second->point, filletRadius_, true);
        } else if (arc1 && line2) {
            arc = filletLineArc(*line2, second->point, *arc1, first->point, filletRadius_, false);
        } else if (arc1 && arc2) {
            arc = filletArcs(*arc1, first->point, *arc2, second->point, filletRadius_);
        }
        if (arc)
            program.addEntity(std::make_unique<CadArc>(*arc));
    }
}

void DrawingTools::trim()
{
    NcProgram &program = context_.program;
    while (std::optional<LocatedEntity> trimmed =
               locator().locateEntity("Locate the entity to trim", kLineOrArcMask)) {
        std::optional<LocatedEntity> boundary =
            locator().locateEntity("Locate the entity or point to trim to", kBoundaryMask);
        // As in the fillet, the entity picked first has to outlast the second prompt before it is
        // used.
        if (!boundary || !locator().stillDrawn(trimmed->entity))
            continue;
        // trimLine and trimArc return a trimmed copy, and the apply functions write it into the
        // existing entity, so the program keeps the same object. trimmed->end, set by the pick,
        // tells them which end to move.
        if (auto *line = dynamic_cast<CadLine *>(trimmed->entity)) {
            if (std::optional<CadLine> result =
                    trimLine(*line, trimmed->end, boundary->entity, boundary->point))
                applyLine(program, *line, *result);
        } else if (auto *arc = dynamic_cast<CadArc *>(trimmed->entity)) {
            if (std::optional<CadArc> result =
                    trimArc(*arc, trimmed->end, boundary->entity, boundary->point))
                applyArc(program, *arc, *result);
        }
    }
}

void DrawingTools::deleteEntity()
{
    while (std::optional<LocatedEntity> picked =
               locator().locateEntity("Locate the entity to delete", kAnyEntityMask))
        // A located entity is one of the program's own, so the delete cannot miss.
        static_cast<void>(context_.program.deleteEntity(picked->entity));
}

void DrawingTools::repaint()
{
    if (SimulationWindow *canvas = context_.application.simulation())
        canvas->refresh();
}

void DrawingTools::zoomIn()
{
    while (std::optional<Point3> first =
               locator().locatePoint("Locate the first corner of the window")) {
        std::optional<Point3> second = locator().locatePointFrom(
            "Locate the second corner of the window", *first, BandKind::Rectangle);
        if (!second)
            continue;
        // The canvas is looked up again after both prompts, and without a simulation window the
        // corners are simply dropped.
        if (SimulationWindow *canvas = context_.application.simulation())
            canvas->zoomToWindow(first->x, first->y, first->z, second->x, second->y, second->z);
    }
}

// Fits the view to the stock in one go; it does not step back through earlier zoomIn windows.
void DrawingTools::zoomOut()
{
    if (SimulationWindow *canvas = context_.application.simulation())
        canvas->fitViewToStock();
}

void DrawingTools::grid()
{
    editGrid(context_.dialogs, context_.program);
}

std::vector<ToolbarButton> DrawingTools::buttons()
{
    // Turns a member function into a callable for a button. The inner lambda copies the member
    // pointer, so it outlives this call, but it holds a plain this: the DrawingTools object must
    // live as long as the buttons.
    const auto post = [this](void (DrawingTools::*tool)()) {
        return [this, tool] { (this->*tool)(); };
    };
    return {
        {"Point_bitmap", "Insert point", "Insert point", post(&DrawingTools::insertPoint)},
        {"Line_bitmap", "Insert line", "Insert line by endpoints", post(&DrawingTools::insertLine)},
        {"LineTan_bitmap", "Insert tangent line", "Insert line tangent to two arcs",
         post(&DrawingTools::insertTangentLine)},
        {"Circle_bitmap", "Insert circle", "Insert circle", post(&DrawingTools::insertCircle)},
        {"Arc_bitmap", "Insert arc", "Insert arc by three points", post(&DrawingTools::insertArc)},
        {"ArcR_bitmap", "Insert arc by radius", "Insert arc by radius, origin, start and end",
         post(&DrawingTools::insertArcByRadius)},
        {"ArcF_bitmap", "Insert fillet", "Insert fillet arc", post(&DrawingTools::insertFillet)},
        {"Trim_bitmap", "Trim", "Trim entity to a position or entity", post(&DrawingTools::trim)},
        {"Delete_bitmap", "Delete", "Delete entity", post(&DrawingTools::deleteEntity)},
        {"Paint_bitmap", "Repaint", "Repaint", post(&DrawingTools::repaint)},
        {"ZoomIn_bitmap", "Zoom in", "Zoom in", post(&DrawingTools::zoomIn)},
        {"ZoomOut_bitmap", "Zoom out", "Zoom out", post(&DrawingTools::zoomOut)},
        {"Grid_bitmap", "Grid", "Grid options", post(&DrawingTools::grid)},
    };
}

} // namespace ruvize
