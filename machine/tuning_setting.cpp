#include "machine/tuning_setting.h"

#include "machine/machine_context.h"
#include "platform/message_box.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>

namespace ruvize {

double readTuning(MachineContext &context, const std::string &section, const char *key,
                  double fallback, TuningRange range)
{
    const double value = context.settings.readSetting(section, key, fallback);
    const bool aboveLow = range.positive ? value > 0.0 : value >= range.low;
    if (std::isfinite(value) && aboveLow && value <= range.high)
        return value;
    char text[200];
    if (range.positive && !(value > 0.0))
        std::snprintf(text, sizeof text,
                      "The setting %s in section [%s] of zezerizo.ini is not a positive number; "
                      "%g is used instead.",
                      key, section.c_str(), fallback);
    else
        std::snprintf(text, sizeof text,
                      "The setting %s in section [%s] of zezerizo.ini is out of range (%g to %g); "
                      "%g is used instead.",
                      key, section.c_str(), range.positive ? 0.0 : range.low, range.high, fallback);
    context.messages.inform(text, MessageIcon::Warning);
    return fallback;
}

} // namespace ruvize
