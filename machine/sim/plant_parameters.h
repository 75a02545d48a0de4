#pragma once

#include <string>

namespace ruvize {

// One feed axis of the simulated mill: a DC motor driving a lead screw, an incremental encoder
// on the motor, and the home/limit switch at the positive end of travel. Distances are in
// millimetres along the axis' own coordinate, 0 at the encoder index mark nearest the switch,
// positive toward the switch, which is how the axis reads after homing.
struct AxisPlantParameters {
    double countsPerUnit;       // encoder counts per millimetre of travel
    double countsPerRevolution; // encoder counts per motor turn; one index pulse per turn
    double indexWidth;          // encoder counts during which the index pulse is high
    double velocityPerCommand;  // encoder counts per second per DAC count, steady state
    double timeConstant;        // seconds for the motor speed to follow the DAC
    double switchPosition;      // where the switch trips
    double overtravel;          // from the switch to the hard stop beyond it
    double travel;              // from the index mark down to the far hard stop
    double startPosition;       // where the axis stands when the board powers up
    int countsTowardSwitch;     // +1 when the counts grow toward the switch, -1 otherwise
};

struct SpindlePlantParameters {
    double countsPerRevolution;
    double indexWidth;        // encoder counts
    double rpmPerCommand;     // steady speed per DAC count while the drive is enabled
    double timeConstant;      // seconds, drive enabled
    double coastTimeConstant; // seconds, drive disabled or unpowered
};

struct ToolChangerPlantParameters {
    double secondsPerPocket; // the turret turns forward only
    double armTravelSeconds;
    double clampSeconds;
};

// The physical constants of the simulated mill. The two sets match the two DC axis models, so
// the default tuning of either one moves, homes and regulates on its own simulated machine.
struct PlantParameters {
    AxisPlantParameters x;
    AxisPlantParameters y;
    AxisPlantParameters z;
    SpindlePlantParameters spindle;
    ToolChangerPlantParameters toolChanger;
    double timerTicksPerSecond; // the board's interval timer

    static PlantParameters forRx20();
    static PlantParameters forRx60();
    // The plant that fits a component selection: the RX60 mill when its axes or spindle are
    // chosen, otherwise the RX20 mill.
    static PlantParameters forComponents(const std::string &axesChoice,
                                         const std::string &spindleChoice);
};

} // namespace ruvize
