#include "machine/sim/plant_parameters.h"

namespace ruvize {
namespace {

// The loop gain the default tuning works with: 100 encoder counts per second per DAC count and
// a 2 ms motor give a well damped position loop at the 1 ms servo step, rapids of 4000 mm/min
// well inside the DAC range, and end points within a few hundredths of a millimetre.
constexpr double kVelocityPerCommand = 100.0;
constexpr double kMotorTimeConstant = 0.002;

AxisPlantParameters axis(double countsPerUnit, double screwPitch, double switchPosition,
                         double travel, int countsTowardSwitch)
{
    const double countsPerRevolution = countsPerUnit * screwPitch;
    return {countsPerUnit,
            countsPerRevolution,
            countsPerRevolution / 256.0,
            kVelocityPerCommand,
            kMotorTimeConstant,
            switchPosition,
            4.0,
            travel + 5.0,
            -20.0,
            countsTowardSwitch};
}

} // namespace

PlantParameters PlantParameters::forRx20()
{
    return {axis(512.0, 2.0, 1.2, 285.0, +1),
            axis(1024.0, 1.0, 0.6, 120.0, -1),
            axis(1024.0, 1.0, 0.6, 185.0, -1),
            {2048.0, 8.0, 3900.0 / 2047.0, 0.1, 0.8},
            {0.25, 1.5, 0.3},
            100000.0};
}

PlantParameters PlantParameters::forRx60()
{
    return {axis(2867.2, 1.0, 0.6, 285.0, +1),
            axis(2867.2, 1.0, 0.6, 120.0, -1),
            axis(4096.0, 1.0, 0.6, 185.0, -1),
            {1450.6, 6.0, 3900.0 / 2047.0, 0.1, 0.8},
            {0.25, 1.5, 0.3},
            100000.0};
}

PlantParameters PlantParameters::forComponents(const std::string &axesChoice,
                                               const std::string &spindleChoice)
{
    if (axesChoice == "RX60 Axes" || (axesChoice != "RX20 Axes" && spindleChoice == "RX60 Spindle"))
        return forRx60();
    return forRx20();
}

} // namespace ruvize
