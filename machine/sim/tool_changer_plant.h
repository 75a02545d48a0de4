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

    bool jamTurret = false;
    bool jamArm = false;

private:
    ToolChangerPlantParameters parameters_;
    int pocket_ = 0;
    double turn_ = 0.0; // progress toward the next pocket, 0..1
    bool moving_ = false;
    double arm_ = 1.0;
    double clamp_ = 0.0;
};

} // namespace ruvize
