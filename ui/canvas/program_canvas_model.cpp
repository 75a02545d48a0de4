/*
 * Answers the canvas's questions from the program document and passes picked points on. Nothing is
 * cached: stock, units, pick mask and grid are read from the program at each call, so an edit
 * shows the next time the canvas asks. The program is held by reference and must outlive the
 * model.
 */
#include "ui/canvas/program_canvas_model.h"

#include "document/nc_program.h"
#include "ui/canvas/simulation_window.h"

#include <utility>

namespace ruvize {

ProgramCanvasModel::ProgramCanvasModel(NcProgram &program,
                                       std::function<void(const Point3 &)> deliver)
    : program_(program), deliver_(std::move(deliver))
{
}

StockBox ProgramCanvasModel::stock() const
{
    const ProgramHeader &header = program_.header();
    StockBox stock;
    stock.length = header.stockLength;
    stock.width = header.stockWidth;
    stock.height = header.stockHeight;
    stock.originX = header.originX;
    stock.originY = header.originY;
    stock.originZ = header.originZ;
    return stock;
}

bool ProgramCanvasModel::inches() const
{
    return program_.units() == Units::Inches;
}
int ProgramCanvasModel::pickMask() const
{
    return program_.pickMask();
}
bool ProgramCanvasModel::gridVisible() const
{
    return program_.gridVisible();
}
double ProgramCanvasModel::gridSpacing() const
{
    return program_.gridSpacing();
}

// Draws in index order, so later entities cover earlier ones where they cross. An index without an
// entity is skipped.
void ProgramCanvasModel::redrawEntities(SimulationWindow &window)
{
    // Through the given window: the first repaint runs before the window is registered.
    for (int index = 0; index < program_.entityCount(); ++index)
        if (const CadEntity *entity = program_.entityAt(index))
            window.drawEntity(*entity, DrawMode::Normal);
}

const CadEntity *ProgramCanvasModel::nearestEntity(double x, double y, double z)
{
    // The pick tolerance is 1.0, in the same model coordinates as the position passed in.
    return program_.nearestEntity(x, y, z, 1.0).entity;
}

bool ProgramCanvasModel::snapToEntityPoint(SimulationWindow &window, int &sx, int &sy,
                                           Point3 &point)
{
    // Projected as the window receiving the mouse shows the points.
    const std::optional<EntitySnap> snap = program_.snapToEntityPoint(
        {sx, sy}, [&window](const Point3 &p) { return window.project(p.x, p.y, p.z); });
    // Without a snap, sx, sy and point keep the caller's values, so the caller can go on with the
    // raw mouse position.
    if (!snap)
        return false;
    sx = snap->screen.x;
    sy = snap->screen.y;
    point = snap->point;
    return true;
}

// A model made without a receiver drops the click; calling an empty std::function would throw.
void ProgramCanvasModel::deliverPoint(const Point3 &point)
{
    if (deliver_)
        deliver_(point);
}

} // namespace ruvize
