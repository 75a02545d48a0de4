#pragma once

#include "interpreter/simulation_view.h"

#include <vector>

namespace ruvize {

// A simulation view for a picture that nobody watches while it is drawn (`ruvize render`):
// the tool outline is drawn by inversion, and two inversions at one place cancel, so the marks
// a run makes are kept as the set they add up to and inverted once, before anything that
// depends on them (a new outline, a repaint) and when the run has ended (finish). Paths are
// drawn at once. At full speed, where the outline never stands on a path being drawn, the
// picture is the one the window would show.
class DeferredOutlineView final : public SimulationView {
public:
    explicit DeferredOutlineView(SimulationView &view) : view_(view) {}

    ViewPixel project(double x, double y, double z) override { return view_.project(x, y, z); }
    ExactPixel projectExact(double x, double y, double z) override
    {
        return view_.projectExact(x, y, z);
    }
    void drawPath(ViewPixel from, ViewPixel to, PathColour colour) override;
    void drawToolMark(ViewPixel at) override;
    void buildToolOutline(int toolType, double diameter) override;
    bool stopRequested() override { return view_.stopRequested(); }
    void refresh() override;

    // Inverts the marks that are still owed.
    void finish();

private:
    SimulationView &view_;
    std::vector<ViewPixel> owed_; // each an odd number of times
};

} // namespace ruvize
