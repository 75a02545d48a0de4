#pragma once

#include "platform/port_io.h"

#include <memory>
#include <string>

namespace ruvize {

// The real I/O port space of a Linux PC on x86, for the boards plugged into it. Needs the right
// to use the ports (root or CAP_SYS_RAWIO).
class HardwarePortIo final : public PortIo {
public:
    // Asks for the ports of both boards; none (and a reason in `error`) when that is refused or
    // the platform has no port I/O.
    static std::unique_ptr<HardwarePortIo> open(std::string &error);

    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    void writeWord(std::uint16_t port, std::uint16_t value) override;

private:
    HardwarePortIo() = default;
};

} // namespace ruvize
