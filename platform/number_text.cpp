#include "platform/number_text.h"

#include <cstdio>

namespace ruvize {

std::string fixedNumber(double value, int decimals)
{
    char text[352]; // the longest double in fixed notation, with room for decimals
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string written = text;
    if (written.front() == '-' && written.find_first_not_of("0.", 1) == std::string::npos)
        written.erase(0, 1);
    return written;
}

} // namespace ruvize
