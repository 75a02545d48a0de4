#pragma once

#include <cstdint>

namespace ruvize {

// A program point on the simulation window: client pixels and its height on the Z gauge.
struct ViewPixel {
    int x = 0;
    int y = 0;
    int gaugeY = 0;
    friend bool operator==(const ViewPixel &, const ViewPixel &) = default;
};

// A pixel position before it is truncated to a ViewPixel.
struct ExactPixel {
    double x = 0.0;
    double y = 0.0;
};

struct PathColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

inline constexpr PathColour kRapidPathColour{255, 0, 0};
inline constexpr PathColour kFeedPathColour{0, 255, 0};

// What the animator of a run (ui/simulation_animator) needs of the simulation window. The
// window implements it; a run without the window has no animator and draws nothing.
class SimulationView {
public:
    virtual ~SimulationView() = default;

    // Program coordinates (millimetres) to the window's pixels.
    virtual ViewPixel project(double x, double y, double z) = 0;
    // The x and y that project truncates. A view that gives only whole pixels here makes the
    // animator compute every point of an arc exactly.
    virtual ExactPixel projectExact(double x, double y, double z)
    {
        const ViewPixel at = project(x, y, z);
        return {static_cast<double>(at.x), static_cast<double>(at.y)};
    }
    // A one-pixel solid line between two projected points.
    virtual void drawPath(ViewPixel from, ViewPixel to, PathColour colour) = 0;
    // The tool outline with its Z mark (a line on the gauge from (1, gaugeY) to (10, gaugeY)),
    // both by inversion: drawing twice at the same point erases them.
    virtual void drawToolMark(ViewPixel at) = 0;
    // Rebuilds the outline for a new tool (its type in the tool table and its diameter).
    virtual void buildToolOutline(int toolType, double diameter) = 0;
    // Takes pending right-button presses and key presses out of the input queue; true when
    // one of them was the right button or Escape. Other keys are discarded.
    virtual bool stopRequested() = 0;
    // Repaints the whole window (the start of every run).
    virtual void refresh() = 0;
};

} // namespace ruvize
