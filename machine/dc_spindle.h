#pragma once

#include "machine/interface_component.h"
#include "machine/spindle_component.h"
#include "machine/tuned_settings.h"

#include <cstdint>
#include <string>

namespace ruvize {

// The DC spindle on the Standard DC board: speed regulation against the encoder measured with
// the board timer, manual running, reversing for tapping, and the orientation and position
// hold of the turret changer.
class DcSpindle : public SpindleComponent {
public:
    void Jog(double speed) override;
    double MeasureSpeed(double window) override;
    int SetSpeed(double rpm) override;
    void Stop() override;
    int Reverse() override;
    void UpdateJog() override;
    void AttachInterface(InterfaceComponent *board) override;
    void HoldPosition(int mode) override;
    int IsRunning() override { return command != 0 ? 1 : 0; }
    int Orient() override;

    // Reads the model's section of zezerizo.ini; the model supplies the counts per turn.
    void LoadSettings();
    // Writes the five keys of the section in one write.
    void SaveSettings();
    // Every tuned value of the spindle, bound to its member, in the order it is read.
    TuningTable tuningTable();
    // The "DC spindle setup" dialog: writes the edited values only with the update password.
    void Setup() override;
    const std::string &sectionName() const { return sectionName_; }

    std::int16_t direction = 1;
    double measuredSpeed = 0;
    double jogSpeed = 0;
    double windowTicks = 0;
    double maxRpm = 4000;
    double holdGain = 2;
    double holdDivisor = 20;
    double holdCount = 0;
    double previousHoldCount = 0;
    double countsPerRevolution = 2048;
    std::int32_t lastTimer = 0;
    std::int32_t startTimer = 0;
    std::int32_t lastCount = 0;
    std::int32_t startCount = 0;
    std::int32_t jogTime = 0;
    std::int32_t holdTime = 0;
    std::uint16_t dacPort = 0x320;
    std::int16_t command = 0;
    std::int16_t commandAtLastJog = 0;
    std::int16_t holdOutput = 0;
    std::uint16_t enableMask = 0x20;
    std::int16_t speedTolerance = 20;

    static constexpr const char *kSpeedNotReached = "The spindle speed could not be reached.";
    static constexpr const char *kNoIndex = "Timeout waiting for spindle index pulse.";
    static constexpr const char *kNotAtRest = "The spindle does not come to rest for reversing.";

protected:
    // Reads the model's tuning.
    DcSpindle(MachineContext &context, std::string sectionName, double countsPerRevolutionDefault);

private:
    void writeCommand();
    void enableFollowsCommand();
    void setEnable(bool on);
    void rampTo(int target);
    bool emergencyStop();
    // Busy waits on the millisecond clock; false when the emergency stop ended the wait.
    bool waitCheckingStop(std::int32_t milliseconds);
    // The next speed reading of a window started just before; none after an emergency stop.
    [[nodiscard]] bool readSpeed(double window, double &reading);
    double timerRate() const;
    // Turns the spindle slowly until the index input reads `level`; false (drive off, fault set)
    // on the emergency stop or when the time since `start` is up.
    bool orientUntilIndex(bool level, std::int32_t start);
    std::int32_t millisecondsNow();

    // What the spindle needs of its board; none on a board without it.
    const BoardTimer *timer_ = nullptr;
    OutputLatches *latches_ = nullptr;
    InterfaceComponent *anyBoard_ = nullptr;
    std::string sectionName_;
    double countsPerRevolutionDefault_;
};

class Rx20Spindle final : public DcSpindle {
public:
    explicit Rx20Spindle(MachineContext &context);
};

class Rx60Spindle final : public DcSpindle {
public:
    explicit Rx60Spindle(MachineContext &context);
};

} // namespace ruvize
