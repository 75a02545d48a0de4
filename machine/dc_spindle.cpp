/*
 * Runs a DC spindle by writing a signed command to a DAC and switching an enable output, with the
 * speed worked out from encoder counts and board timer ticks. SetSpeed ramps to an estimated
 * command and then trims it from readings, Reverse ramps down and up again with the opposite sign,
 * and Jog with UpdateJog steps the command by hand. Orient and HoldPosition write their own DAC
 * values for position work. AttachInterface has to come before any of this, since the timer, the
 * enable latches and the emergency stop belong to the board.
 */
#include "machine/dc_spindle.h"

#include "machine/axes_component.h"
#include "machine/component_setup.h"
#include "machine/dc_board.h"
#include "machine/machine_drives.h"
#include "machine/machine_fault.h"
#include "machine/servo_realtime.h"
#include "platform/clock.h"
#include "platform/port_io.h"

#include <cmath>

namespace ruvize {
namespace {

constexpr std::uint16_t kCounterPort = 0x300;
constexpr std::uint16_t kClearPort = 0x310;
constexpr std::int32_t kRegulationMilliseconds = 30000;
constexpr int kGoodReadings = 4;
// Orienting turns the spindle at about 120 rpm: this is some ten turns to find the mark.
constexpr std::int32_t kOrientMilliseconds = 5000;

} // namespace

DcSpindle::DcSpindle(MachineContext &context, std::string sectionName,
                     double countsPerRevolutionDefault)
    : SpindleComponent(context), sectionName_(std::move(sectionName)),
      countsPerRevolutionDefault_(countsPerRevolutionDefault)
{
    // Runs in the body because tuningTable needs the section name and the default counts, which
    // the initializers have set by then.
    LoadSettings();
}

// Loading, saving and the dialog all work from this one table, so a new tuned value needs a row
// here and nothing in those three methods.
TuningTable DcSpindle::tuningTable()
{
    using namespace tuningrange;
    // Out of range (or no number) a value falls back to the model's default with a warning.
    return {
        {"countsperrev",
         countsPerRevolution,
         countsPerRevolutionDefault_,
         kCountsPerRevolution,
         {101, "Counts per rev"}},
        {"spindlerror", speedTolerance, 20, kSpeedTolerance, {102, "Spindle error"}},
        {"maxrpm", maxRpm, 4000, kMaxRpm, {103, "Maximum RPM"}},
        {"pidgain", holdGain, 2, kGain, {104, "PID Gain"}},
        {"pida", holdDivisor, 20, kDivisor, {105, "PID A"}},
    };
}

void DcSpindle::LoadSettings()
{
    loadTuning(context_, sectionName_, tuningTable());
}

void DcSpindle::SaveSettings()
{
    saveTuning(context_, sectionName_, tuningTable());
}

void DcSpindle::Setup()
{
    const TuningTable table = tuningTable();
    runComponentSetup(
        context_, tuningForm("MDCSpindleSetup_dialog", "DC spindle setup", 100, table),
        [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

// The pointers are borrowed from the board, so a null board has to be attached before the old one
// is destroyed; null clears all three.
void DcSpindle::AttachInterface(InterfaceComponent *board)
{
    anyBoard_ = board;
    timer_ = board ? board->boardTimer() : nullptr;
    latches_ = board ? board->outputLatches() : nullptr;
}

double DcSpindle::timerRate() const
{
    return timer_ ? timer_->ticksPerSecond() : 0.0;
}

std::int32_t DcSpindle::millisecondsNow()
{
    return static_cast<std::int32_t>(context_.clock.milliseconds());
}

// Without a board there is no stop to read and the answer is false.
bool DcSpindle::emergencyStop()
{
    return anyBoard_ && anyBoard_->CheckEmergencyStop() == 1;
}

void DcSpindle::writeCommand()
{
    dcboard::writeDac(context_.ports, dacPort, command);
}

void DcSpindle::setEnable(bool on)
{
    if (latches_)
        latches_->WriteOutputs(0, on ? enableMask : 0, enableMask);
}

void DcSpindle::enableFollowsCommand()
{
    setEnable(command != 0);
}

bool DcSpindle::waitCheckingStop(std::int32_t milliseconds)
{
    const std::int32_t start = millisecondsNow();
    while (millisecondsNow() - start < milliseconds) {
        if (emergencyStop())
            return false;
    }
    return true;
}

// Moves the command by 2 about every 4 ms. An odd target is overshot by one and then set exactly:
// from 0 to 5 the loop writes 2, 4 and 6, and the final write gives 5. On an emergency stop the
// target becomes 0, so the same final lines write zero and drop the enable.
void DcSpindle::rampTo(int target)
{
    setEnable(true);
    const int step = command > target ? -2 : 2;
    while (step < 0 ? command > target : command < target) {
        command = static_cast<std::int16_t>(command + step);
        writeCommand();
        // A ramp takes up to 4 s: the emergency stop is watched all along, and cuts the drive.
        if (!waitCheckingStop(4)) {
            target = 0;
            break;
        }
    }
    command = static_cast<std::int16_t>(target);
    writeCommand();
    enableFollowsCommand();
}

// A nonzero window opens a measurement and returns kNoReading; calls with 0 then poll it until
// enough ticks have passed. A finished window starts the next one at once. Polls must come often
// enough that neither 16-bit count goes round unnoticed between two of them.
double DcSpindle::MeasureSpeed(double window)
{
    const std::int32_t e = dcboard::readTimer(context_.ports);
    const std::int32_t f = dcboard::readCounter(context_.ports, kCounterPort);
    double result = kNoReading;
    if (window != 0) {
        windowTicks = window * timerRate();
        startTimer = e;
        startCount = f;
    } else {
        // On a timer wrap the start moves back instead of the reading moving up: a start of 65000
        // becomes -536, so a reading of 500 gives 1036 ticks. The margin of 10 ignores small
        // backward differences.
        if (e + 10 < lastTimer)
            startTimer -= 65536;
        // The encoder can wrap either way, depending on the rotation. Going from 300 down to 65400
        // raises the start by 65536, which keeps the difference small and negative.
        if (f > 50000 && lastCount < 10000)
            startCount += 65536;
        else if (lastCount > 50000 && f < 10000)
            startCount -= 65536;
        if (e - startTimer > windowTicks) {
            // Counts per tick times ticks per second gives counts per second, then turns per
            // minute: 2048 counts in half a second at 2048 per turn is 120 rpm. The sign follows
            // the count direction.
            result = static_cast<double>(f - startCount) / static_cast<double>(e - startTimer) *
                     timerRate() / countsPerRevolution * 60.0;
            measuredSpeed = result;
            startTimer = e;
            startCount = f;
        }
    }
    lastTimer = e;
    lastCount = f;
    return result;
}

bool DcSpindle::readSpeed(double window, double &reading)
{
    // A board timer that stopped would never close the window: give up a second after it
    // should have closed.
    const std::int32_t start = millisecondsNow();
    // A window of 0.5 s gives a limit of 1500 ms. The bounds keep the product within 32 bits, and
    // a NaN window counts as 0.
    const auto limit =
        static_cast<std::int32_t>(window > 0.0 && window < 1e6 ? window * 1000.0 : 0.0) + 1000;
    MeasureSpeed(window);
    reading = MeasureSpeed(0);
    while (reading == kNoReading) {
        if (emergencyStop())
            return false;
        if (millisecondsNow() - start > limit) {
            context_.fault.set(dcboard::kTimerStopped);
            return false;
        }
        reading = MeasureSpeed(0);
    }
    return true;
}

int DcSpindle::SetSpeed(double rpm)
{
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock,
                                    LoopTiming::PriorityOnly);
    context_.drives.axes().Stop();
    direction = 1;
    if (rpm < 0) {
        direction = -1;
        rpm = -rpm;
    }
    // The first estimate takes speed as proportional to the command: 1000 rpm with maxRpm at 4000
    // gives a quarter of the DAC limit.
    const int target = dcboard::clampDac(rpm / maxRpm * dcboard::kDacLimit) * direction;
    rampTo(target);

    int step = 0;
    int good = 0;
    const std::int32_t start = millisecondsNow();
    // Asks for four good readings in a row, since a bad one resets the count. Each follows a 200
    // ms settling time and a 0.5 s window.
    while (good < kGoodReadings) {
        if (emergencyStop())
            return 1;
        if (millisecondsNow() - start > kRegulationMilliseconds) {
            context_.fault.set(kSpeedNotReached);
            return 1;
        }
        writeCommand();
        if (!waitCheckingStop(200))
            return 1;
        double reading = 0;
        if (!readSpeed(0.5, reading))
            return 1;
        const double m = std::abs(std::trunc(reading));
        if (std::abs(std::trunc(m - rpm)) < speedTolerance) {
            ++good;
        } else {
            // The step keeps its size while the error stays on one side, and halves and turns
            // round when the speed crosses the target: 32, then -16, then 8. It never shrinks
            // below 1, so the trim cannot stall at zero.
            if (m < rpm) {
                if (step == 0)
                    step = 32;
                else if (step < 0)
                    step = std::max(1, (-step) / 2);
            } else {
                if (step == 0)
                    step = -32;
                else if (step > 0)
                    step = std::min(-1, -step / 2);
            }
            // The trim works on the magnitude, so it goes with the direction of rotation;
            // otherwise a reverse speed would be trimmed through zero into forward running.
            command = static_cast<std::int16_t>(dcboard::clampDac(command + step * direction));
            good = 0;
            writeCommand();
        }
        // This loop blocks for seconds, so the axes get their jog pass from here.
        context_.drives.axes().UpdateJog();
    }
    return 0;
}

void DcSpindle::Stop()
{
    measuredSpeed = 0;
    // Cleared before the ramp, so that a later UpdateJog returns at once instead of stepping the
    // command up again.
    jogSpeed = 0;
    jogTime = 0;
    rampTo(0);
}

int DcSpindle::Reverse()
{
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock,
                                    LoopTiming::PriorityOnly);
    // Saved first because the ramp down overwrites command.
    const int before = command;
    rampTo(0);
    double reading = 0;
    const std::int32_t start = millisecondsNow();
    do {
        if (!readSpeed(0.2, reading))
            return 1;
        // Reversing a spindle that still turns would wrench the tap; one that never stops
        // (a drive that no longer obeys) must not hold the run for ever either.
        if (millisecondsNow() - start > kRegulationMilliseconds) {
            context_.fault.set(kNotAtRest);
            return 1;
        }
    } while (reading > 2.0);
    rampTo(-before);
    return 0;
}

void DcSpindle::Jog(double speed)
{
    // An unchanged command at release means UpdateJog never stepped, so the press was a tap and
    // moves the command by 1: 100 becomes 101. After a longer press the command stays where it got
    // to; releasing does not stop the spindle.
    if (speed == 0 && command == commandAtLastJog) {
        const int nudge = jogSpeed > 0 ? 1 : (jogSpeed < 0 ? -1 : 0);
        command = static_cast<std::int16_t>(dcboard::clampDac(command + nudge));
        writeCommand();
        if (command != 0)
            setEnable(true);
    }
    jogSpeed = speed;
    jogTime = millisecondsNow();
    commandAtLastJog = command;
}

void DcSpindle::UpdateJog()
{
    if (jogSpeed == 0)
        return;
    if (millisecondsNow() - jogTime <= 20)
        return;
    // The bound is tested before adding 4, so the command ends at 2040 at most, and at -2040 the
    // other way.
    if (jogSpeed > 0 && command <= 2036) {
        command = static_cast<std::int16_t>(command + 4);
        jogTime = millisecondsNow();
    } else if (jogSpeed < 0 && command >= -2036) {
        command = static_cast<std::int16_t>(command - 4);
        jogTime = millisecondsNow();
    }
    writeCommand();
    if (command != 0)
        setEnable(true);
}

bool DcSpindle::orientUntilIndex(bool level, std::int32_t start)
{
    while (((context_.ports.readByte(dcboard::kIndexPort) & 0x01) != 0) != level) {
        if (emergencyStop())
            return false;
        if (millisecondsNow() - start > kOrientMilliseconds) {
            // A lost encoder or index never shows the mark: the spindle must not turn on.
            command = 0;
            writeCommand();
            setEnable(false);
            context_.fault.set(kNoIndex);
            return false;
        }
    }
    return true;
}

int DcSpindle::Orient()
{
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock,
                                    LoopTiming::PriorityOnly);
    setEnable(true);
    dcboard::writeDac(context_.ports, dacPort, 64);
    const std::int32_t start = millisecondsNow();
    // Waiting for high and then low finds the falling edge of the index even when the spindle
    // starts on the mark. Both waits share one start time, so the timeout covers the pair.
    if (!orientUntilIndex(true, start) || !orientUntilIndex(false, start))
        return 1;
    // HoldPosition pulls the count towards 0, so this write belongs right at the index edge.
    context_.ports.writeByte(kClearPort, 0);
    dcboard::writeDacValue(context_.ports, dacPort, holdOutput / 16 + 0x800);
    return 0;
}

// Mode 1 begins a hold, 2 releases the drive, and other values run one control step, at most every
// 10 ms.
void DcSpindle::HoldPosition(int mode)
{
    if (mode == 1) {
        holdTime = millisecondsNow();
        setEnable(true);
        holdOutput = 0;
        return;
    }
    if (mode == 2) {
        setEnable(false);
        return;
    }
    if (millisecondsNow() - holdTime < 10)
        return;
    holdTime = millisecondsNow();
    // Read as signed, so a count of 65535 is one step behind zero rather than far ahead.
    const std::int32_t p =
        static_cast<std::int16_t>(dcboard::readCounter(context_.ports, kCounterPort));
    previousHoldCount = holdCount;
    holdCount = p;
    // The output accumulates: the change term adds up to a proportional part, and the count over
    // holdDivisor to an integral one. With output and previous count 0, count 40, gain 2 and
    // divisor 20, it becomes -82, and the DAC gets 0x800 - 5.
    const double next = holdOutput - ((p - previousHoldCount) * holdGain + p / holdDivisor);
    holdOutput = static_cast<std::int16_t>(std::clamp(next == next ? next : 0.0, -512.0, 512.0));
    dcboard::writeDacValue(context_.ports, dacPort, holdOutput / 16 + 0x800);
}

Rx20Spindle::Rx20Spindle(MachineContext &context) : DcSpindle(context, "MDCSpindleRX20", 2048) {}

Rx60Spindle::Rx60Spindle(MachineContext &context) : DcSpindle(context, "MDCSpindleRX60", 1450.6) {}

} // namespace ruvize
