#include "machine/integrated_dc_axes.h"

#include "machine/machine_fault.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace ruvize {

IntegratedDcAxes::IntegratedDcAxes(MachineContext &context) : AxesComponent(context)
{
    // Rapid moves run at the fastest feed the chip can be given.
    rapidFeedRate = kFastestFeed;
}

void IntegratedDcAxes::AttachInterface(InterfaceComponent *board)
{
    anyBoard_ = board;
    board_ = board ? board->registerLink() : nullptr;
}

void IntegratedDcAxes::write(int reg, int value)
{
    if (board_)
        board_->WriteRegister(reg, value);
}

bool IntegratedDcAxes::linked()
{
    if (board_)
        return true;
    context_.fault.set(kNoLink);
    return false;
}

int IntegratedDcAxes::Home()
{
    if (!linked())
        return 1;
    write(0x13, 0);
    write(0x0C, 0);
    write(0x0D, 0);
    write(0x0E, 0);
    homed_ = 1;
    return 0;
}

void IntegratedDcAxes::JogX(double level)
{
    if (anyBoard_ && anyBoard_->CheckEmergencyStop() == 1)
        return;
    if (level != 0) {
        // Levels are 1 to 3 either way; the clamp keeps a stray value from overflowing.
        const double held = level == level ? std::clamp(level, -3.0, 3.0) : 0.0;
        const int speed = static_cast<int>(std::trunc(2.0 * held * held * held));
        write(0x26, 10);
        write(0x27, 0);
        write(0x3C, speed & 0xFF);
        write(0x05, 3);
        write(0x00, 3);
        write(0x00, 0);
        write(0x00, 0x0D);
    } else {
        write(0x00, 5);
    }
}

int IntegratedDcAxes::MoveTo(double x, double, double, double feed)
{
    if (!linked())
        return 1;
    // The chip's position register is 24 bits wide: a target beyond it is held at its end
    // rather than wrapped round to the other side.
    constexpr double kFarthestCount = 8388607.0;
    const auto p = static_cast<std::int32_t>(
        std::trunc(x == x ? std::clamp(1024.0 * x, -kFarthestCount, kFarthestCount) : 0.0));
    // Only the low byte reaches the chip: a larger feed would wrap to a crawl, and 256 to a
    // standstill that never ends the move, so the feed is held to what the byte can carry.
    const int velocity =
        static_cast<int>(std::trunc(feed == feed ? std::clamp(feed, 1.0, kFastestFeed) : 1.0));
    // The chip's busy flag is all the program sees of the move: a stalled axis or a chip that
    // never finishes must not hold the run for ever. Twice the move's time, and a few seconds.
    const double minutes = std::abs(p / static_cast<double>(scale_) - GetX()) / velocity;
    const auto allowed = static_cast<std::int64_t>(minutes * 2.0 * 60000.0) + 5000;
    const std::int64_t start = context_.clock.milliseconds();
    write(0x00, 3);
    write(0x00, 5);
    write(0x3C, 0);
    write(0x05, 3);
    write(0x26, 0x14);
    write(0x27, 0);
    write(0x28, velocity & 0xFF);
    write(0x29, p & 0xFF);
    write(0x2A, (p >> 8) & 0xFF);
    write(0x2B, (p >> 16) & 0xFF);
    write(0x00, 8);
    while (board_->ReadRegister(0x07) & 0x10) {
        if (context_.clock.milliseconds() - start > allowed) {
            write(0x00, 5);
            context_.fault.set(kMoveTimeout);
            return 1;
        }
        if (pump_)
            pump_();
    }
    write(0x00, 0);
    return 0;
}

double IntegratedDcAxes::GetX()
{
    if (!board_)
        return 0.0;
    const int low = board_->ReadRegister(0x14);
    const int middle = board_->ReadRegister(0x13);
    const int high = board_->ReadRegister(0x12);
    std::int32_t counts = low | (middle << 8) | (high << 16);
    if (counts & 0x800000)
        counts -= 0x1000000;
    return counts / static_cast<double>(scale_);
}

} // namespace ruvize
