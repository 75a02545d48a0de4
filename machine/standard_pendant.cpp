/*
 * Packs five button bits from two input ports into one number, 0 to 31.
 */
#include "machine/standard_pendant.h"

#include "platform/port_io.h"

namespace ruvize {

int StandardPendant::ReadButtons()
{
    const int low = context_.ports.readByte(0x345) & 0x0F;
    const int fifth = (context_.ports.readByte(0x354) >> 6) & 0x01;
    return low | (fifth << 4);
}

} // namespace ruvize
