#pragma once

#include "machine/sim/axis_plant.h"
#include "machine/sim/interval_timer.h"
#include "machine/sim/motion_controller_model.h"
#include "machine/sim/plant_parameters.h"
#include "machine/sim/spindle_plant.h"
#include "machine/sim/tool_changer_plant.h"
#include "platform/port_io.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace ruvize {

class Clock;

enum class PlantAxis { X = 0, Y = 1, Z = 2 };

// Both interface boards in one simulated PC, with the mill behind them. Every port access
// first brings the plant up to the time of the shared clock, so the components' busy loops
// see the machine move exactly as they poll it; with a virtual clock that is deterministic.
class SimulatedBoard final : public PortIo {
public:
    explicit SimulatedBoard(Clock &clock,
                            const PlantParameters &parameters = PlantParameters::forRx20());

    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    void writeWord(std::uint16_t port, std::uint16_t value) override;

    // Puts another mill behind the board, standing where a new mill stands at power-up, with
    // its drives at rest: the components chosen in Configure then drive the mill they are
    // tuned for. The board itself (timer, latches) and the turret stay.
    void replaceMill(const PlantParameters &parameters);

    // --- What the plant does (for tests, reports and the read-outs of a demonstration).
    AxisPlant &axis(PlantAxis which) { return axes_[static_cast<int>(which)]; }
    SpindlePlant &spindle() { return spindle_; }
    ToolChangerPlant &toolChanger() { return toolChanger_; }
    MotionControllerModel &motionController() { return motionController_; }
    // The DAC commands as loaded, -2048..2047: channel 0 spindle, 1 X, 2 Y, 3 Z.
    int dacCommand(int channel) const { return dacLoaded_[channel] - 0x800; }
    std::uint8_t latch(int index) const { return latches_[index]; }
    bool spindleEnabled() const { return (latches_[0] & 0x20) != 0; }
    bool coolantOn() const { return (latches_[2] & 0x10) != 0; }
    // Pendant buttons as the pendant reads them: bits 0-3 and the fifth in bit 4, 1 = pressed.
    void setPendantButtons(int buttons) { pendant_ = buttons; }
    // The time the plant has been brought up to, in microseconds of the shared clock.
    std::int64_t plantTime() const { return plantTime_; }
    // Brings the plant up to the clock now (reports read it without a port access).
    void catchUp();
    // Told of every DAC load (channel as for dacCommand), e.g. to trace what a loop drove.
    void onDacLoad(std::function<void(int channel, int command)> observer)
    {
        dacObserver_ = std::move(observer);
    }

    // --- Faults to test against.
    void setEmergencyStopOpen(bool open) { emergencyStopOpen_ = open; }
    bool emergencyStopOpen() const { return emergencyStopOpen_; }
    // A switch stuck in the active state.
    void holdLimitSwitch(PlantAxis which, bool held)
    {
        heldSwitch_[static_cast<int>(which)] = held;
    }
    void stopTimer(bool stopped);
    // channel 0-2: X, Y, Z; 3: spindle. A cut encoder counts nothing and gives no index.
    void cutEncoder(int channel, bool cut);
    // The slide binds or meets an obstacle (AxisPlant::limitSpeed).
    void limitAxisSpeed(PlantAxis which, double unitsPerSecond)
    {
        axis(which).limitSpeed(unitsPerSecond);
    }
    void jamTurret(bool jammed) { toolChanger_.jamTurret = jammed; }
    void jamArm(bool jammed) { toolChanger_.jamArm = jammed; }
    // The turret's in-position signal reads "in position" whatever the turret does.
    void forceTurretInPosition(bool forced) { turretInPositionForced_ = forced; }
    // Told of every write to the output latches 0-2 (the value as latched).
    void onLatchWrite(std::function<void(int latch, std::uint8_t value)> observer)
    {
        latchObserver_ = std::move(observer);
    }
    // Both clamp sensors keep saying "not complete".
    void holdClampSensors(bool held) { clampSensorsHeld_ = held; }
    // Runs an action once the plant reaches the time (microseconds of the shared clock), e.g.
    // board.at(t, [](SimulatedBoard &b) { b.setEmergencyStopOpen(true); }).
    void at(std::int64_t time, std::function<void(SimulatedBoard &)> action);
    // Opens the emergency stop chain at the time.
    void openEmergencyStopAt(std::int64_t time);

private:
    struct Scheduled {
        std::int64_t time;
        std::function<void(SimulatedBoard &)> action;
    };
    void advanceTo(std::int64_t now);
    void stepPlant(double seconds);
    void runDueActions();
    std::uint8_t readStandard(std::uint16_t port);
    void writeStandard(std::uint16_t port, std::uint8_t value);
    std::uint8_t counterByte(int channel, bool high);
    std::uint8_t safetyInputs() const;
    std::uint8_t indexInputs() const;
    void loadDac(int channel);

    Clock &clock_;
    std::int64_t plantTime_;
    std::int64_t now_;
    std::array<AxisPlant, 3> axes_;
    SpindlePlant spindle_;
    ToolChangerPlant toolChanger_;
    IntervalTimer timer_;
    MotionControllerModel motionController_;
    // DAC bytes as written (high, low) and as loaded, per channel.
    std::array<std::uint8_t, 4> dacHigh_{0x08, 0x08, 0x08, 0x08};
    std::array<std::uint8_t, 4> dacLow_{0, 0, 0, 0};
    std::array<int, 4> dacLoaded_{0x800, 0x800, 0x800, 0x800};
    std::array<std::uint16_t, 4> counterLatch_{};
    std::array<std::uint8_t, 3> latches_{};
    std::uint8_t parallelControl_ = 0;
    int pendant_ = 0;
    bool emergencyStopOpen_ = false;
    std::array<bool, 3> heldSwitch_{false, false, false};
    bool clampSensorsHeld_ = false;
    bool turretInPositionForced_ = false;
    std::function<void(int, std::uint8_t)> latchObserver_;
    std::vector<Scheduled> scheduled_;
    std::int64_t nextActionTime_;
    std::function<void(int, int)> dacObserver_;
};

} // namespace ruvize
