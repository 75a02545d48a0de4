/*
 * Reaches the chip's registers through fixed sequences of port writes: the register number goes
 * out at offset 4, then the value goes out or comes in at the same offset, while writes to offset
 * 0 step the transfer. Either access programs the board first if that has not been done.
 */
#include "machine/parallel_interface.h"

#include "platform/port_io.h"

namespace ruvize {

void ParallelInterface::out(int offset, std::uint8_t value)
{
    context_.ports.writeByte(static_cast<std::uint16_t>(basePort_ + offset), value);
}

int ParallelInterface::Initialise()
{
    out(11, 0x36);
    out(11, 0x76);
    out(11, 0xB6);
    out(8, 2);
    out(8, 0);
    out(9, 2);
    out(9, 0);
    out(3, 0x80);
    out(7, 0x80);
    out(0, 0x0F);
    out(1, 0);
    context_.ports.writeWord(static_cast<std::uint16_t>(basePort_ + 1), 0x00FF);
    // Set before the table is sent, because WriteRegister calls Initialise while this is 0 and the
    // two would call each other without end.
    initialised_ = 1;
    static constexpr int kSetup[][2] = {{0x26, 10}, {0x27, 0}, {0x3C, 0},    {0x05, 3},
                                        {0x00, 3},  {0x00, 0}, {0x00, 0x0D}, {0x05, 0}};
    for (const auto &entry : kSetup)
        WriteRegister(entry[0], entry[1]);
    return 1;
}

int ParallelInterface::Reset()
{
    if (!initialised_)
        return Initialise();
    return 1;
}

void ParallelInterface::WriteRegister(int reg, int value)
{
    if (!initialised_)
        Initialise();
    out(0, 0x0F);
    out(0, 0x0E);
    out(4, static_cast<std::uint8_t>(reg));
    out(0, 0x0F);
    out(0, 0x0D);
    out(0, 0x09);
    // Only the low byte goes out: 0x1FF is sent as 0xFF.
    out(4, static_cast<std::uint8_t>(value));
    out(0, 0x0B);
    out(0, 0x0F);
}

std::uint8_t ParallelInterface::ReadRegister(int reg)
{
    if (!initialised_)
        Initialise();
    out(0, 0x0E);
    out(4, static_cast<std::uint8_t>(reg));
    out(0, 0x0F);
    out(0, 0x0D);
    out(0, 0x0F);
    out(0, 0x06);
    // Offset 7 holds 0x9B only while offset 4 is read; 0x80, as Initialise wrote it, is put back
    // for the next access.
    out(7, 0x9B);
    const std::uint8_t value = context_.ports.readByte(static_cast<std::uint16_t>(basePort_ + 4));
    out(0, 0x0F);
    out(7, 0x80);
    return value;
}

} // namespace ruvize
