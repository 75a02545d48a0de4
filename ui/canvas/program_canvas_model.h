#pragma once

#include "ui/canvas/canvas_model.h"

#include <functional>

namespace ruvize {

class NcProgram;

// The canvas model of the program: the document's stock, units, locate state and entities;
// a click goes to whoever waits for points (Application::deliverPoint).
class ProgramCanvasModel final : public CanvasModel {
public:
    ProgramCanvasModel(NcProgram &program, std::function<void(const Point3 &)> deliver);

    StockBox stock() const override;
    bool inches() const override;
    int pickMask() const override;
    bool gridVisible() const override;
    double gridSpacing() const override;
    void redrawEntities(SimulationWindow &window) override;
    const CadEntity *nearestEntity(double x, double y, double z) override;
    bool snapToEntityPoint(SimulationWindow &window, int &sx, int &sy, Point3 &point) override;
    void deliverPoint(const Point3 &point) override;

private:
    NcProgram &program_;
    std::function<void(const Point3 &)> deliver_;
};

} // namespace ruvize
