#pragma once

#include "ui/canvas_model.h"
#include "ui/entity_drawing.h"
#include "ui/simulation_window.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace ruvize {

namespace testing {

// Stands in for a line entity of the document; the window only passes entities back.
struct TestLine {
    double x1, y1, z1, x2, y2, z2;
};

inline const CadEntity *asEntity(const TestLine &line)
{
    return reinterpret_cast<const CadEntity *>(&line);
}

// A document with a few lines: picks by distance to a line's midpoint, snaps to line ends.
class FakeCanvasModel final : public CanvasModel {
public:
    StockBox stock() const override { return stockBox; }
    bool inches() const override { return inch; }
    int pickMask() const override { return mask; }
    bool gridVisible() const override { return grid; }
    double gridSpacing() const override { return spacing; }
    void redrawEntities(SimulationWindow &window) override
    {
        for (const TestLine &line : lines)
            drawEntity(window, *asEntity(line), 0);
    }
    void drawEntity(SimulationWindow &window, const CadEntity &entity, int mode) override
    {
        const TestLine &e = *reinterpret_cast<const TestLine *>(&entity);
        ++drawn[mode];
        drawLineEntity(window, e.x1, e.y1, e.z1, e.x2, e.y2, e.z2, mode, false);
    }
    const CadEntity *nearestEntity(double x, double y, double) override
    {
        for (const TestLine &e : lines)
            if (std::hypot((e.x1 + e.x2) / 2 - x, (e.y1 + e.y2) / 2 - y) <= 4.0)
                return asEntity(e);
        return nullptr;
    }
    bool snapToEntityPoint(SimulationWindow &window, int &sx, int &sy, ModelPoint &point) override
    {
        for (const TestLine &e : lines)
            for (const ModelPoint &end :
                 {ModelPoint{e.x1, e.y1, e.z1}, ModelPoint{e.x2, e.y2, e.z2}}) {
                const ScreenPoint at = window.project(end.x, end.y, end.z);
                if (std::abs(at.x - sx) <= 3 && std::abs(at.y - sy) <= 3) {
                    sx = at.x;
                    sy = at.y;
                    point = end;
                    return true;
                }
            }
        return false;
    }
    void deliverPoint(const ModelPoint &point) override { delivered.push_back(point); }

    StockBox stockBox;
    bool inch = false;
    int mask = 0;
    bool grid = false;
    double spacing = 0.0;
    std::vector<TestLine> lines;
    int drawn[3] = {0, 0, 0};
    std::vector<ModelPoint> delivered;
};

} // namespace testing
} // namespace ruvize
