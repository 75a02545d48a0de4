#pragma once

#include "machine/sim/plant_parameters.h"

namespace ruvize {

// The turret, the changer arm and the tool clamp of the simulated mill, driven by the bits of
// output latch 0 and reporting through their sensors.
class ToolChangerPlant {
public:
    explicit ToolChangerPlant(const ToolChangerPlantParameters &parameters)
        : parameters_(parameters)
    {
    }

    // latch0: bits 0-2 turret pocket, bit 3 arm out, bit 4 clamp released.
    void step(double seconds, int latch0, bool powered);

    // Pocket 0 to 7 the turret stands at (meaningful when not indexing).
    int pocket() const { return pocket_; }
    bool indexing() const { return moving_; }
    // 0 fully in .. 1 fully out.
    double arm() const { return arm_; }
    // 0 fully grabbed .. 1 fully released.
    double clamp() const { return clamp_; }

    // Tools 1..8 in the pockets 0..7 and in the spindle; 0 is empty. A tool moves between the
    // spindle and the pocket under it when the clamp completes its stroke with the arm in.
    int pocketTool(int pocket) const { return pocketTools_[pocket]; }
    int spindleTool() const { return spindleTool_; }
    void setSpindleTool(int tool) { spindleTool_ = tool; }
    void setPocketTool(int pocket, int tool) { pocketTools_[pocket] = tool; }

    bool jamTurret = false;
    bool jamArm = false;

private:
    ToolChangerPlantParameters parameters_;
    int pocket_ = 0;
    double turn_ = 0.0; // progress toward the next pocket, 0..1
    bool moving_ = false;
    double arm_ = 1.0;
    double clamp_ = 0.0;
    int pocketTools_[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int spindleTool_ = 0;
};

} // namespace ruvize
