/*
 * Gives access to x86 I/O ports from a Linux process; on other platforms open always fails. A
 * successful open has to come first, because inb and outb fault in a thread without permission for
 * the port.
 */
#include "platform/hardware_port_io.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#define RUVIZE_HAVE_PORT_IO 1
#include <cerrno>
#include <cstring>
#include <sys/io.h>
#endif

namespace ruvize {

#ifdef RUVIZE_HAVE_PORT_IO

// ioperm takes a count, so 0x58 ports from 0x300 end at 0x357. The permission belongs to the
// calling thread and is inherited by threads it creates later.
std::unique_ptr<HardwarePortIo> HardwarePortIo::open(std::string &error)
{
    // The Standard DC board at 0x300-0x354 and the Parallel Interface at 0x1B0-0x1BB.
    if (ioperm(0x300, 0x58, 1) != 0 || ioperm(0x1B0, 0x0C, 1) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<HardwarePortIo>(new HardwarePortIo());
}

std::uint8_t HardwarePortIo::readByte(std::uint16_t port)
{
    return inb(port);
}

void HardwarePortIo::writeByte(std::uint16_t port, std::uint8_t value)
{
    outb(value, port);
}

void HardwarePortIo::writeWord(std::uint16_t port, std::uint16_t value)
{
    outw(value, port);
}

#else

std::unique_ptr<HardwarePortIo> HardwarePortIo::open(std::string &error)
{
    error = "this computer has no I/O port access";
    return nullptr;
}

std::uint8_t HardwarePortIo::readByte(std::uint16_t)
{
    return 0xFF;
}

void HardwarePortIo::writeByte(std::uint16_t, std::uint8_t) {}

void HardwarePortIo::writeWord(std::uint16_t, std::uint16_t) {}

#endif

} // namespace ruvize
