#pragma once

#include "cad/cad_entity.h"
#include "ui/canvas/view_projection.h"

namespace ruvize {

class SimulationWindow;

// What the simulation window, as the drawing canvas, needs from the program document and the
// application: the stock, the units, the locate state, the entities and the delivery of a
// picked point. The application wires it to the real document.
class CanvasModel {
public:
    virtual ~CanvasModel() = default;

    virtual StockBox stock() const = 0;
    // The program's units: true for inches.
    virtual bool inches() const = 0;
    // The pick mask of the locate in progress (0 none): 1 lines, 2 arcs, 8 points, 4 free
    // positions and snapping to entity points.
    virtual int pickMask() const = 0;
    virtual bool gridVisible() const = 0;
    virtual double gridSpacing() const = 0;

    // Draws every entity in normal mode, through the window's drawEntity.
    virtual void redrawEntities(SimulationWindow &window) = 0;
    // The nearest entity of a kind in the pick mask within the pick tolerance, or none.
    virtual const CadEntity *nearestEntity(double x, double y, double z) = 0;
    // Looks for an entity point whose projection lies within 3 pixels of (sx, sy); when found,
    // moves (sx, sy) onto that projection and gives the point's model coordinates.
    virtual bool snapToEntityPoint(SimulationWindow &window, int &sx, int &sy, Point3 &point) = 0;
    // A click delivers a point to a waiting locate (Application::deliverPoint).
    virtual void deliverPoint(const Point3 &point) = 0;
};

} // namespace ruvize
