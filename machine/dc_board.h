#pragma once

#include "platform/port_io.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ruvize {

// Port-level helpers of the Standard DC board shared by the axes, the homing and the spindle.
namespace dcboard {

inline constexpr std::uint16_t kSafetyPort = 0x344;
inline constexpr std::uint16_t kIndexPort = 0x354;
inline constexpr std::uint16_t kTimerPort = 0x350;
inline constexpr std::uint16_t kTimerControlPort = 0x353;
inline constexpr int kDacLimit = 2047;

// The fault of a wait on the board timer that no longer ticks.
inline constexpr const char *kTimerStopped = "The board timer has stopped.";

inline int clampDac(int command)
{
    return std::clamp(command, -kDacLimit, kDacLimit);
}

// A computed DAC command, truncated toward zero and held to the DAC's range before it becomes
// an integer: a large error times the loop gain must saturate, not overflow the conversion.
inline int clampDac(double command)
{
    if (!(command == command))
        return 0;
    return static_cast<int>(std::clamp(command, double(-kDacLimit), double(kDacLimit)));
}

// A position in encoder counts, truncated toward zero; beyond the 32-bit count range (NaN at 0)
// it saturates rather than wrapping into a runaway target.
inline std::int32_t truncatedCount(double counts)
{
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    if (!(counts == counts))
        return 0;
    return static_cast<std::int32_t>(std::clamp(counts, -most, most));
}

// A 12-bit offset-binary DAC: high part, low part, then the load strobe 0x10 above the base.
inline void writeDacValue(PortIo &ports, std::uint16_t base, int value)
{
    ports.writeByte(static_cast<std::uint16_t>(base + 1),
                    static_cast<std::uint8_t>(((value >> 8) & 0x0F) | (value & 0xF0)));
    ports.writeByte(base, static_cast<std::uint8_t>(value & 0x0F));
    ports.writeByte(static_cast<std::uint16_t>(base + 0x10), 0);
}

inline void writeDac(PortIo &ports, std::uint16_t base, int command)
{
    writeDacValue(ports, base, command + 0x800);
}

// An encoder counter, high byte first.
inline std::uint16_t readCounter(PortIo &ports, std::uint16_t port)
{
    const int high = ports.readByte(port);
    const int low = ports.readByte(static_cast<std::uint16_t>(port + 1));
    return static_cast<std::uint16_t>((high << 8) | low);
}

// Elapsed ticks of timer counter 0 (0..65535). The move loops poll the safety port once
// between the two bytes.
inline std::uint16_t readTimer(PortIo &ports, bool pollBetween = false)
{
    ports.writeByte(kTimerControlPort, 0x00);
    const int low = ports.readByte(kTimerPort);
    if (pollBetween)
        ports.readByte(kSafetyPort);
    const int high = ports.readByte(kTimerPort);
    return static_cast<std::uint16_t>(0xFFFF - ((high << 8) | low));
}

} // namespace dcboard
} // namespace ruvize
