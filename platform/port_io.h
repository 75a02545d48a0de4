#pragma once

#include <cstdint>

namespace ruvize {

// Byte and word access to the PC's I/O port space, where the machine's interface boards sit.
// Every machine component goes through this, so a simulated board can stand in for the real one.
class PortIo {
public:
    virtual ~PortIo() = default;
    virtual std::uint8_t readByte(std::uint16_t port) = 0;
    virtual void writeByte(std::uint16_t port, std::uint8_t value) = 0;
    virtual void writeWord(std::uint16_t port, std::uint16_t value) = 0;
};

// The port space with no board plugged in: an undriven bus reads all ones, writes go nowhere.
class AbsentBoard final : public PortIo {
public:
    std::uint8_t readByte(std::uint16_t) override { return 0xFF; }
    void writeByte(std::uint16_t, std::uint8_t) override {}
    void writeWord(std::uint16_t, std::uint16_t) override {}
};

} // namespace ruvize
