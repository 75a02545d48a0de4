#pragma once

#include <array>
#include <cstdint>

namespace ruvize {

// A minimal model of the motion-controller chip behind the Parallel Interface, enough for the
// single "Integrated DC control" axis: registers reached through the board's control lines and
// data bus, a position move at the programmed velocity with its busy flag, a velocity mode for
// jogging, and the actual position for read-back.
//
// Commands (register 0x00): 8 starts a move to the 24-bit target in registers 0x29-0x2B at the
// feed of register 0x28 (units per minute at the axis' 1024 counts per unit, the unit the
// axis programs it in); 0x0D runs at the signed velocity of
// register 0x3C (counts per millisecond); 0, 3 and 5 stop. Register 0x07 bit 4 is the busy flag;
// registers 0x12-0x14 the actual position (high, middle, low); writing register 0x13 clears the
// actual position.
class MotionControllerModel {
public:
    // Port writes and reads relative to the base port of the board.
    void writePort(int offset, std::uint8_t value);
    std::uint8_t readPort(int offset);
    void step(double seconds);

    std::int32_t position() const { return static_cast<std::int32_t>(position_); }
    bool busy() const { return mode_ == Mode::Move; }
    // The axis is stuck: a move stays busy and goes nowhere.
    void stall(bool stalled) { stalled_ = stalled; }
    std::uint8_t reg(int number) const { return registers_[number & 0xFF]; }

private:
    enum class Mode { Idle, Move, Velocity };
    void writeRegister(int number, std::uint8_t value);
    std::uint8_t readRegister(int number) const;

    std::array<std::uint8_t, 256> registers_{};
    std::uint8_t controlLines_ = 0x0F;
    bool busInput_ = false;
    int address_ = 0;
    Mode mode_ = Mode::Idle;
    double position_ = 0.0;
    double target_ = 0.0;
    double velocity_ = 0.0; // counts per second
    bool stalled_ = false;
};

} // namespace ruvize
