#pragma once

#include "cad/cad_line.h"
#include "support/fake_canvas.h"
#include "ui/canvas/canvas_model.h"
#include "ui/canvas/simulation_window.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ruvize::testing {

// A document with a few lines: picks a line whose midpoint lies within 4 mm, snaps to ends.
class FakeCanvasModel final : public CanvasModel {
public:
    StockBox stock() const override { return stockBox; }
    bool inches() const override { return inch; }
    int pickMask() const override { return mask; }
    bool gridVisible() const override { return grid; }
    double gridSpacing() const override { return spacing; }
    void redrawEntities(SimulationWindow &window) override
    {
        for (const auto &line : lines)
            window.drawEntity(*line, DrawMode::Normal);
    }
    const CadEntity *nearestEntity(double x, double y, double) override
    {
        ++nearestAsked;
        for (const auto &e : lines)
            if (std::hypot((e->x1 + e->x2) / 2 - x, (e->y1 + e->y2) / 2 - y) <= 4.0)
                return e.get();
        return nullptr;
    }
    bool snapToEntityPoint(SimulationWindow &window, int &sx, int &sy, Point3 &point) override
    {
        for (const auto &e : lines)
            for (int which = 1; which <= 2; ++which) {
                const Point3 end = e->endPoint(which);
                const ViewPixel at = window.projectPoint(end.x, end.y, end.z);
                if (std::abs(at.x - sx) <= 3 && std::abs(at.y - sy) <= 3) {
                    sx = at.x;
                    sy = at.y;
                    point = end;
                    return true;
                }
            }
        return false;
    }
    void deliverPoint(const Point3 &point) override { delivered.push_back(point); }

    void addLine(double x1, double y1, double z1, double x2, double y2, double z2)
    {
        lines.push_back(std::make_unique<CadLine>(Point3{x1, y1, z1}, Point3{x2, y2, z2}));
    }

    StockBox stockBox;
    bool inch = false;
    int mask = 0;
    bool grid = false;
    double spacing = 0.0;
    std::vector<std::unique_ptr<CadLine>> lines;
    std::vector<Point3> delivered;
    int nearestAsked = 0;
};

// A simulation window host over a fake canvas; it records where the status panel was put.
class FakeSimulationHost final : public SimulationWindowHost {
public:
    FakeSimulationHost(int width, int height) : host_(width, height) {}
    Canvas &canvas() override { return host_.canvas(); }
    FakeCanvas &fake() { return host_.fake(); }
    void setCaption(const std::string &text) override { host_.setCaption(text); }
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeStatusPanel(const PixelRect &rect) override { panelRect = rect; }
    PixelRect panelRect;

private:
    FakeWindowHost host_;
};

// A simulation window of a given size with its status panel, on fake canvases, drawing in the
// colour set of its own settings (Windows unless a test sets another).
struct TestSimulation {
    TestSimulation(ViewKind kind, int width, int height, CanvasModel &model)
        : host(width, height), panelHost(StatusPanel::kWidth, StatusPanel::kHeight),
          window(host, panelHost, kind, model, settings)
    {
    }
    FakeSimulationHost host;
    FakeWindowHost panelHost;
    Settings settings;
    SimulationWindow window;
};

} // namespace ruvize::testing
