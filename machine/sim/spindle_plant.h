#pragma once

#include "machine/sim/encoder_counter.h"
#include "machine/sim/motor_model.h"
#include "machine/sim/plant_parameters.h"

#include <cstdint>

namespace ruvize {

// The spindle motor of the simulated mill: its speed follows the DAC while the drive is enabled
// and powered, otherwise it coasts down; the encoder sits on the spindle with one index mark.
class SpindlePlant {
public:
    explicit SpindlePlant(const SpindlePlantParameters &parameters) : parameters_(parameters) {}

    void setCommand(int dacCommand) { command_ = dacCommand; }
    int command() const { return command_; }
    void step(double seconds, bool driveEnabled);

    std::uint16_t counter() const { return counter_.value(counts_); }
    void clearCounter() { counter_.clear(counts_); }
    void setEncoderCut(bool cut) { counter_.setCut(cut, counts_); }
    bool indexPulse() const;
    // A drive that no longer obeys: the spindle turns at this speed whatever it is commanded.
    // Negative: it obeys again.
    void runAway(double rpm) { runawayRpm_ = rpm; }

    double rpm() const { return motor_.speed(); }
    // Spindle angle in encoder counts since power-up.
    double counts() const { return counts_; }
    const SpindlePlantParameters &parameters() const { return parameters_; }

private:
    SpindlePlantParameters parameters_;
    double counts_ = 0.0;
    int command_ = 0;
    double runawayRpm_ = -1.0;
    FirstOrderMotor motor_; // in revolutions per minute
    EncoderCounter counter_;
};

} // namespace ruvize
