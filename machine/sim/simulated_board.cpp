/*
 * Turns port accesses into traffic with the plant models. Each access first advances the plant to
 * the clock in small steps, then goes to the motion controller model or is decoded as a standard
 * port. Drive commands take two stages: the DAC bytes are held per channel until a load strobe
 * hands them on, while output latch 0 acts on the turret and spindle enable at every step.
 * Scheduled actions run between steps.
 */
#include "machine/sim/simulated_board.h"

#include "platform/clock.h"

#include <algorithm>
#include <limits>

namespace ruvize {
namespace {

// The plant moves in fixed small steps so that switches and index marks are not jumped over;
// a long pause (the program idle on the real clock) is crossed in one step first.
constexpr std::int64_t kStepMicroseconds = 20;
constexpr std::int64_t kLongPauseMicroseconds = 200000;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

constexpr std::uint16_t kParallelBase = 0x1B0;

// Encoder counter ports 0x300, 0x304, 0x308, 0x30C belong to spindle, Y, X, Z; the DACs at
// 0x320, 0x324, 0x328, 0x32C to spindle, X, Y, Z. Channels here are spindle, X, Y, Z.
constexpr int kCounterChannel[4] = {0, 2, 1, 3};

} // namespace

// Plant time starts at the present clock reading, so the first access does not replay time from
// before the board existed. The second time is copied because another reading may itself move the
// clock on.
SimulatedBoard::SimulatedBoard(Clock &clock, const PlantParameters &parameters)
    : clock_(clock), plantTime_(clock.microseconds()),
      now_(plantTime_), axes_{AxisPlant(parameters.x), AxisPlant(parameters.y),
                              AxisPlant(parameters.z)},
      spindle_(parameters.spindle), toolChanger_(parameters.toolChanger),
      timer_(parameters.timerTicksPerSecond), nextActionTime_(kNever)
{
}

void SimulatedBoard::replaceMill(const PlantParameters &parameters)
{
    // The old mill is brought up to date first; otherwise the next access would step the new one
    // through time that passed before it was installed.
    catchUp();
    axes_ = {AxisPlant(parameters.x), AxisPlant(parameters.y), AxisPlant(parameters.z)};
    spindle_ = SpindlePlant(parameters.spindle);
    for (int channel = 0; channel < 4; ++channel) {
        // High 0x08 with low 0 loads as 0x800, a command of zero.
        dacHigh_[channel] = 0x08;
        dacLow_[channel] = 0;
        loadDac(channel);
    }
}

void SimulatedBoard::catchUp()
{
    advanceTo(clock_.microseconds());
}

void SimulatedBoard::advanceTo(std::int64_t now)
{
    // The timer works from this exact time, while the plant trails it by less than one step; the
    // remainder carries over to the next call.
    now_ = now;
    if (now - plantTime_ > kLongPauseMicroseconds) {
        // The jump ends one step short of the present, so the loop below still runs once and fires
        // what fell due. A pause of 1,000,000 us becomes a step of 999,980 us and one of 20 us;
        // actions due within it run at its end.
        const std::int64_t jump = now - plantTime_ - kStepMicroseconds;
        stepPlant(static_cast<double>(jump) / 1e6);
        plantTime_ += jump;
    }
    while (plantTime_ + kStepMicroseconds <= now) {
        stepPlant(kStepMicroseconds / 1e6);
        plantTime_ += kStepMicroseconds;
        if (plantTime_ >= nextActionTime_)
            runDueActions();
    }
}

void SimulatedBoard::stepPlant(double seconds)
{
    const bool powered = !emergencyStopOpen_;
    for (AxisPlant &axis : axes_)
        axis.step(seconds, powered);
    spindle_.step(seconds, powered && spindleEnabled());
    toolChanger_.step(seconds, latches_[0], powered);
    motionController_.step(seconds);
}

void SimulatedBoard::runDueActions()
{
    // Actions may schedule further ones, so take the due ones out first.
    std::vector<Scheduled> due;
    auto notDue = [this](const Scheduled &s) { return s.time > plantTime_; };
    // The partition is stable, so actions due together run in the order they were added, whatever
    // their times.
    auto split = std::stable_partition(scheduled_.begin(), scheduled_.end(), notDue);
    std::move(split, scheduled_.end(), std::back_inserter(due));
    scheduled_.erase(split, scheduled_.end());
    // Settled before the actions run, so that an at() call made by one can lower it again.
    nextActionTime_ = kNever;
    for (const Scheduled &s : scheduled_)
        nextActionTime_ = std::min(nextActionTime_, s.time);
    for (Scheduled &s : due)
        s.action(*this);
}

void SimulatedBoard::at(std::int64_t time, std::function<void(SimulatedBoard &)> action)
{
    scheduled_.push_back({time, std::move(action)});
    nextActionTime_ = std::min(nextActionTime_, time);
}

void SimulatedBoard::openEmergencyStopAt(std::int64_t time)
{
    at(time, [](SimulatedBoard &board) { board.setEmergencyStopOpen(true); });
}

void SimulatedBoard::stopTimer(bool stopped)
{
    timer_.setStopped(stopped, now_);
}

void SimulatedBoard::cutEncoder(int channel, bool cut)
{
    if (channel >= 0 && channel < 3)
        axes_[channel].setEncoderCut(cut);
    else if (channel == 3)
        spindle_.setEncoderCut(cut);
}

std::uint8_t SimulatedBoard::readByte(std::uint16_t port)
{
    advanceTo(clock_.microseconds());
    if (port >= kParallelBase && port < kParallelBase + 12)
        return motionController_.readPort(port - kParallelBase);
    return readStandard(port);
}

void SimulatedBoard::writeByte(std::uint16_t port, std::uint8_t value)
{
    advanceTo(clock_.microseconds());
    if (port >= kParallelBase && port < kParallelBase + 12) {
        motionController_.writePort(port - kParallelBase, value);
        return;
    }
    writeStandard(port, value);
}

void SimulatedBoard::writeWord(std::uint16_t port, std::uint16_t value)
{
    // A word access is the low byte to the port and the high byte to the next one.
    writeByte(port, static_cast<std::uint8_t>(value & 0xFF));
    writeByte(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint8_t SimulatedBoard::counterByte(int channel, bool high)
{
    if (high) {
        // Reading the high byte latches the whole count, so the pair never tears.
        std::uint16_t value = channel == 0 ? spindle_.counter() : axes_[channel - 1].counter();
        counterLatch_[channel] = value;
        return static_cast<std::uint8_t>(value >> 8);
    }
    // The low byte comes from the latch, so callers must read the high byte first; otherwise they
    // get the count of an earlier high read.
    return static_cast<std::uint8_t>(counterLatch_[channel] & 0xFF);
}

std::uint8_t SimulatedBoard::safetyInputs() const
{
    // The chain bit has the opposite sense to the switches: 1 means open. With the chain closed
    // and the switches free the port reads 0xE0. The switch bits run X, Z, Y, as
    // CheckLimitSwitches expects.
    std::uint8_t value = emergencyStopOpen_ ? 0x01 : 0x00;
    // Switches are active low: the bit is 1 while the switch is free.
    if (!(axes_[0].switchActive() || heldSwitch_[0]))
        value |= 0x20;
    if (!(axes_[2].switchActive() || heldSwitch_[2]))
        value |= 0x40;
    if (!(axes_[1].switchActive() || heldSwitch_[1]))
        value |= 0x80;
    return value;
}

std::uint8_t SimulatedBoard::indexInputs() const
{
    std::uint8_t value = 0;
    if (spindle_.indexPulse())
        value |= 0x01;
    if (axes_[0].indexPulse())
        value |= 0x02;
    if (axes_[1].indexPulse())
        value |= 0x04;
    if (axes_[2].indexPulse())
        value |= 0x08;
    if (pendant_ & 0x10)
        value |= 0x40;
    return value;
}

std::uint8_t SimulatedBoard::readStandard(std::uint16_t port)
{
    // Four ports per counter, of which the first two answer, high byte at the even address. Port
    // 0x305 is slot 1, hence channel 2 (Y), low byte.
    if (port >= 0x300 && port <= 0x30D && (port & 0x02) == 0) {
        const int channel = kCounterChannel[(port - 0x300) >> 2];
        return counterByte(channel, (port & 0x01) == 0);
    }
    switch (port) {
    case 0x341: {
        // Sensors are active low; unused inputs float high.
        std::uint8_t value = 0xFF;
        if (toolChanger_.arm() >= 1.0)
            value &= ~0x08;
        if (toolChanger_.arm() <= 0.0)
            value &= ~0x10;
        // The pocket is compared with the latch as well, because the plant notices a new request
        // only at its next step and would still report no indexing.
        if (turretInPositionForced_ ||
            (!toolChanger_.indexing() && toolChanger_.pocket() == (latches_[0] & 0x07)))
            value &= ~0x20;
        return value;
    }
    case 0x342: {
        std::uint8_t value = latches_[2] & 0xF0;
        // Bit 0 falls once the clamp is fully released, bit 1 once it is fully grabbed; in between
        // both stay 1.
        if (clampSensorsHeld_ || toolChanger_.clamp() < 1.0)
            value |= 0x01;
        if (clampSensorsHeld_ || toolChanger_.clamp() > 0.0)
            value |= 0x02;
        return value;
    }
    case 0x344:
        return safetyInputs();
    case 0x345:
        return static_cast<std::uint8_t>(pendant_ & 0x0F);
    case 0x350:
        return timer_.readCounter(now_);
    case 0x354:
        return indexInputs();
    default:
        return 0xFF;
    }
}

void SimulatedBoard::loadDac(int channel)
{
    const int high = dacHigh_[channel];
    const int low = dacLow_[channel];
    // The high byte carries bits 8-11 in its low nibble and bits 4-7 in its high nibble. High 0xA9
    // with low 0x05 gives 0x9A5, a command of 421.
    dacLoaded_[channel] = ((high & 0x0F) << 8) | (high & 0xF0) | (low & 0x0F);
    const int command = dacLoaded_[channel] - 0x800;
    if (channel == 0)
        spindle_.setCommand(command);
    else
        axes_[channel - 1].setCommand(command);
    if (dacObserver_)
        dacObserver_(channel, command);
}

void SimulatedBoard::writeStandard(std::uint16_t port, std::uint8_t value)
{
    if (port >= 0x310 && port <= 0x31C && (port & 0x03) == 0) {
        if (value != 0)
            return;
        // Clear ports follow the slot order of the counters, so they share the table. A count
        // already latched survives until the next high read.
        const int channel = kCounterChannel[(port - 0x310) >> 2];
        if (channel == 0)
            spindle_.clearCounter();
        else
            axes_[channel - 1].clearCounter();
        return;
    }
    // Here the odd address is the high byte, so a word write fills both. Nothing reaches the drive
    // until zero is written to the channel's load port.
    if (port >= 0x320 && port <= 0x32D && (port & 0x02) == 0) {
        const int channel = (port - 0x320) >> 2;
        if (port & 0x01)
            dacHigh_[channel] = value;
        else
            dacLow_[channel] = value;
        return;
    }
    if (port >= 0x330 && port <= 0x33C && (port & 0x03) == 0) {
        if (value == 0)
            loadDac((port - 0x330) >> 2);
        return;
    }
    switch (port) {
    case 0x340:
        latches_[0] = value;
        if (latchObserver_)
            latchObserver_(0, value);
        return;
    case 0x341:
        latches_[1] = value; // an input port on this board: the write goes nowhere
        return;
    case 0x342:
        latches_[2] = value;
        if (latchObserver_)
            latchObserver_(2, value);
        return;
    case 0x343:
        parallelControl_ = value;
        return;
    case 0x350:
        timer_.writeCounter(value, now_);
        return;
    case 0x353:
        timer_.writeControl(value, now_);
        return;
    default:
        return;
    }
}

} // namespace ruvize
