/*
 * Simulates the chip as a set of registers reached through port writes, and a position that step
 * moves on. The pattern last written to the control lines decides whether a byte on the data bus
 * is an address or a register value; a read also needs the bus switched to input. Writing register
 * 0x00 acts on the values already stored, so target and feed must be written before the command.
 */
#include "machine/sim/motion_controller_model.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

constexpr int kControlLines = 0;
constexpr int kDataBus = 4;
constexpr int kDataControl = 7;
// The control-line patterns of the register protocol.
constexpr std::uint8_t kAddressPhase = 0x0E;
constexpr std::uint8_t kWritePhase = 0x09;
constexpr std::uint8_t kReadPhase = 0x06;
// The move feed register counts units per minute of an axis with this many counts per unit.
constexpr double kCountsPerUnit = 1024.0;

} // namespace

void MotionControllerModel::writePort(int offset, std::uint8_t value)
{
    if (offset == kControlLines) {
        controlLines_ = value;
    } else if (offset == kDataControl) {
        busInput_ = value == 0x9B;
    } else if (offset == kDataBus) {
        if (controlLines_ == kAddressPhase)
            address_ = value;
        else if (controlLines_ == kWritePhase)
            writeRegister(address_, value);
    }
}

std::uint8_t MotionControllerModel::readPort(int offset)
{
    if (offset == kDataBus && busInput_ && controlLines_ == kReadPhase)
        return readRegister(address_);
    if (offset == kControlLines)
        return controlLines_;
    return 0xFF;
}

void MotionControllerModel::writeRegister(int number, std::uint8_t value)
{
    registers_[number & 0xFF] = value;
    // The mode is left as it is: a move under way has no distance left and ends at the next step,
    // unless the axis is stalled.
    if (number == 0x13) {
        position_ = 0.0;
        target_ = 0.0;
        return;
    }
    if (number != 0x00)
        return;
    switch (value) {
    case 0x08: {
        std::int32_t raw = registers_[0x29] | (registers_[0x2A] << 8) | (registers_[0x2B] << 16);
        // Extends the sign of the 24-bit target: the bytes 0x00, 0xFC, 0xFF make 0xFFFC00, which
        // becomes -1024.
        if (raw & 0x800000)
            raw -= 0x1000000;
        target_ = raw;
        // At least one unit per minute, so every move ends.
        velocity_ = std::max<int>(1, registers_[0x28]) * kCountsPerUnit / 60.0;
        mode_ = position_ == target_ ? Mode::Idle : Mode::Move;
        break;
    }
    case 0x0D:
        // The register is read as a signed byte: 0xFF is -1, which gives -1000 counts per second.
        velocity_ = static_cast<std::int8_t>(registers_[0x3C]) * 1000.0;
        mode_ = Mode::Velocity;
        break;
    default:
        mode_ = Mode::Idle;
        break;
    }
}

std::uint8_t MotionControllerModel::readRegister(int number) const
{
    // Rounded down, not toward zero: -0.5 becomes -1 and reads as three bytes of 0xFF.
    const std::int32_t counts = static_cast<std::int32_t>(std::floor(position_));
    switch (number) {
    case 0x07:
        return static_cast<std::uint8_t>((registers_[0x07] & ~0x10) | (busy() ? 0x10 : 0));
    case 0x12:
        return static_cast<std::uint8_t>((counts >> 16) & 0xFF);
    case 0x13:
        return static_cast<std::uint8_t>((counts >> 8) & 0xFF);
    case 0x14:
        return static_cast<std::uint8_t>(counts & 0xFF);
    default:
        return registers_[number & 0xFF];
    }
}

void MotionControllerModel::step(double seconds)
{
    if (mode_ == Mode::Velocity) {
        position_ += velocity_ * seconds;
    } else if (mode_ == Mode::Move && !stalled_) {
        const double stepLength = velocity_ * seconds;
        const double remaining = target_ - position_;
        // The last step lands exactly on the target instead of swinging past it, and going idle
        // clears the busy flag.
        if (std::abs(remaining) <= stepLength) {
            position_ = target_;
            mode_ = Mode::Idle;
        } else {
            position_ += remaining > 0 ? stepLength : -stepLength;
        }
    }
}

} // namespace ruvize
