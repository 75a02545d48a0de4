#pragma once

#include "machine/axes_component.h"
#include "machine/axis_watch.h"
#include "machine/interface_component.h"
#include "machine/tuned_settings.h"

#include <array>
#include <cstdint>
#include <string>

namespace ruvize {

// The three DC servo axes of the Standard DC board, closed in software: a position loop at a
// 1 ms step timed by the board's interval timer, coordinated straight and circular moves, the
// manual jog with its hold correction, and homing onto the switches and index pulses.
class DcServoAxes : public AxesComponent {
public:
    int Home() override;
    void JogX(double level) override { jog(0, level); }
    void JogY(double level) override { jog(1, level); }
    void JogZ(double level) override { jog(2, level); }
    int MoveTo(double x, double y, double z, double feed) override;
    int MoveArc(double cx, double cy, double cz, double startAngle, double endAngle, double radius,
                double feed, double endZ) override;
    double GetX() override { return readPosition(0); }
    double GetY() override { return readPosition(1); }
    double GetZ() override { return readPosition(2); }
    int IsHomed() override { return homed; }
    void UpdateJog() override;
    int WatchJog() override;
    void Stop() override;
    void AttachInterface(InterfaceComponent *board) override;

    // Reads the model's section of zezerizo.ini; the model supplies the defaults.
    void LoadSettings();
    // Writes the 24 keys of the setup dialog, in the order they are read, in one write.
    void SaveSettings();
    // Every tuned value of the axes, bound to its member, in the order it is read.
    TuningTable tuningTable();
    // The "DC Axes Setup" dialog: writes the edited values only with the update password.
    void Setup() override;
    std::optional<Point3> travel() const override
    {
        return Point3{maxTravel[0], maxTravel[1], maxTravel[2]};
    }
    // Clears the counters, the wrap tracking, the origins and the homed flag.
    void ClearCounters() override;

    // The safety check of one pass of every loop that drives the axes (moves, arcs, the hold,
    // jogs, homing), on the counts read last: the emergency stop, the limit switches when asked,
    // and per axis its following error (0 where the loop drives open loop) and whether its
    // encoder follows the drive. A following error beyond the limit or a still encoder stops the
    // three drives at once. False, with the fault set, when the loop must end.
    using FollowingErrors = std::array<std::int32_t, 3>;
    bool servoPassSafe(const FollowingErrors &errors, bool checkLimitSwitches);

    // The largest servo following error of the moves since construction, in program units.
    double largestFollowingError() const override { return largestFollowingError_; }
    const std::string &sectionName() const { return sectionName_; }

    // Tuning, per axis in the order X, Y, Z where there are three.
    double position[3] = {0, 0, 0};
    double holdPosition[3] = {0, 0, 0};
    double origin[3] = {0, 0, 0};
    double jogLevel[3] = {0, 0, 0};
    double countsPerUnit[3] = {512, 1024, 1024};
    double maxTravel[3] = {285, 120, 185};
    // The following error at which the drives stop, program units ("xfollowlimit" ...).
    double followingLimit[3] = {0, 0, 0};
    double servoRate = 1000;
    double loopGain = 1;
    double loopIntegralDivisor = 28;
    double acceleration = 500000;
    double maxIndexPulse = 3;
    double minIndexPulse = 0.1;
    double feedForwardGain[3] = {1, 1, 1};
    std::int16_t homed = 0;
    std::uint16_t dacBasePort[3] = {0x324, 0x328, 0x32C};
    std::int16_t jogVoltage = 20;
    std::int16_t homeVoltage = 800;
    std::int16_t mediumVoltage = 512;
    std::int16_t jogLevelVoltage[3][3] = {{40, 300, 1200}, {40, 300, 1200}, {40, 300, 1200}};
    std::int32_t lastRawCount[3] = {0, 0, 0};
    std::int32_t countOffset[3] = {0, 0, 0};
    std::int32_t homeTimeout = 20000;
    std::int32_t jogStartTime = 0;

    static constexpr const char *kXEndPosition = "X position incorrect at end of movement.";
    static constexpr const char *kYEndPosition = "Y position incorrect at end of movement.";
    static constexpr const char *kZEndPosition = "Z position incorrect at end of movement.";
    static constexpr const char *kXFollowing =
        "X following error beyond its limit: the drives are stopped.";
    static constexpr const char *kYFollowing =
        "Y following error beyond its limit: the drives are stopped.";
    static constexpr const char *kZFollowing =
        "Z following error beyond its limit: the drives are stopped.";
    static constexpr const char *kXStill =
        "X axis does not move while driven (encoder or slide): the drives are stopped.";
    static constexpr const char *kYStill =
        "Y axis does not move while driven (encoder or slide): the drives are stopped.";
    static constexpr const char *kZStill =
        "Z axis does not move while driven (encoder or slide): the drives are stopped.";
    static constexpr const char *kServoLate =
        "The servo loop ran late (the computer was busy elsewhere): the drives are stopped.";
    static constexpr const char *kNoTimer = "The board timer does not run.";
    static constexpr const char *kNoDcBoard =
        "The DC servo axes need the Standard DC control interface: no move is made.";
    static constexpr const char *kNoProfile =
        "The move cannot be made: its feed or the acceleration is not above zero.";

protected:
    // The defaults in which the two mill models differ.
    struct AxesDefaults {
        double xcounts;
        bool ycountsFollowsX; // "ycounts" defaults to the value just read for "xcounts"
        double zcounts;
        double xvolts0;
        double yvolts0;
        double zvolts1;
        double rapidFeedRate;
    };
    // Reads the model's tuning.
    DcServoAxes(MachineContext &context, std::string sectionName, const AxesDefaults &defaults);

private:
    struct MoveTimer;
    struct Loop {
        std::int32_t prevErr = 0;
        std::int32_t prevOut = 0;
    };

    void jog(int axis, double level);
    bool updateJogAxis(int axis);
    // False when the safety check ended the hold.
    bool holdAxis(int axis);
    void readAllCounts();
    double defaultFollowingLimit(int axis) const;
    int jogDirection(int axis) const;
    // One pass of the jog's safety check; false when it stopped the axes.
    bool jogSafetyPass();
    bool limitSwitchAhead(int axis);
    std::int32_t readCounts(int axis);
    double readPosition(int axis);
    double toCoordinate(int axis, std::int32_t counts) const;
    std::int32_t toCounts(int axis, double coordinate) const;
    void writeDac(int axis, int command);
    void zeroDacs();
    void servoStep(int axis, double commanded, Loop &loop);
    bool timerUsable();
    bool profileUsable(double feed, double rampRate);
    bool checkEnd(const double requested[3], double tolerance);
    std::uint16_t switchBit(int axis) const;
    bool switchActive(int axis);
    std::int32_t millisecondsNow();

    // Homing steps; false when Home must end (fault set).
    bool homeWait(int axis, const char *timeoutMessage, bool (DcServoAxes::*done)(int));
    bool switchReleased(int axis) { return !switchActive(axis); }
    bool switchOn(int axis) { return switchActive(axis); }
    bool indexSeen(int axis);

    // The board's timer; none on a board without one, and then no move is started.
    const BoardTimer *timer_ = nullptr;
    InterfaceComponent *anyBoard_ = nullptr;
    double largestFollowingError_ = 0.0;
    AxisWatch watch_[3];
    std::string sectionName_;
    AxesDefaults defaults_;
};

// The RX20 mill's axes, section "MDCAxesRX20".
class Rx20Axes final : public DcServoAxes {
public:
    explicit Rx20Axes(MachineContext &context);
};

// The RX60 mill's axes, section "RX60".
class Rx60Axes final : public DcServoAxes {
public:
    explicit Rx60Axes(MachineContext &context);
};

} // namespace ruvize
