#pragma once

#include "machine/sim/encoder_counter.h"
#include "machine/sim/motor_model.h"
#include "machine/sim/plant_parameters.h"

#include <cstdint>

namespace ruvize {

// One feed axis of the simulated mill behind its DAC, encoder counter, switch and index input.
class AxisPlant {
public:
    explicit AxisPlant(const AxisPlantParameters &parameters);

    void setCommand(int dacCommand) { command_ = dacCommand; }
    int command() const { return command_; }
    // Advances the motor; an unpowered drive (emergency stop chain open) coasts to rest.
    void step(double seconds, bool powered);

    std::uint16_t counter() const { return counter_.value(counts_); }
    void clearCounter() { counter_.clear(counts_); }
    void setEncoderCut(bool cut) { counter_.setCut(cut, counts_); }
    // A binding slide goes no faster than this, in millimetres per second; 0 is an obstacle
    // that holds it where it is. Negative: the slide runs free again.
    void limitSpeed(double unitsPerSecond)
    {
        fastest_ = unitsPerSecond * parameters_.countsPerUnit;
    }
    bool switchActive() const { return positionCounts() >= switchCounts_; }
    bool indexPulse() const;

    // Where the axis physically is, in millimetres from the index mark, positive toward the
    // switch; after homing the axis reads this as its coordinate.
    double position() const { return positionCounts() / parameters_.countsPerUnit; }
    double speed() const { return motor_.speed() * parameters_.countsTowardSwitch; }
    const AxisPlantParameters &parameters() const { return parameters_; }

private:
    // Encoder counts from the index mark toward the switch.
    double positionCounts() const { return counts_ * parameters_.countsTowardSwitch; }

    AxisPlantParameters parameters_;
    double switchCounts_;
    double upperStop_; // hard stops, in counts as the encoder sees them
    double lowerStop_;
    double counts_; // encoder counts since the power-up reference
    int command_ = 0;
    double fastest_ = -1.0; // counts per second, negative: free
    FirstOrderMotor motor_;
    EncoderCounter counter_;
};

} // namespace ruvize
