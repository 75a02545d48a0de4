/*
 * Reads one tuning value as text, so that a blank entry, a malformed number and an out-of-range
 * one can be told apart. Blank text yields the fallback silently; the other two yield it with a
 * warning. The fallback itself is returned without a range check.
 */
#include "machine/tuning_setting.h"

#include "machine/machine_context.h"
#include "platform/message_box.h"
#include "settings/settings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace ruvize {
namespace {

// The whole text as a finite decimal number; blanks around it are allowed.
std::optional<double> decimalNumber(const std::string &text)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod turns an overflow such as 1e999 into infinity, which is refused here along with a
    // typed inf or nan.
    if (end == begin || !std::isfinite(value))
        return std::nullopt;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // With "12mm" parsing stops at the m, so the text is refused rather than read as 12.
    if (*end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

double readTuning(MachineContext &context, const std::string &section, const char *key,
                  const TuningRange &range, double fallback)
{
    const std::string text = context.settings.readSettingText(section, key, "");
    if (text.find_first_not_of(" \t") == std::string::npos)
        return fallback;
    const std::optional<double> value = decimalNumber(text);
    if (value && *value >= range.low && *value <= range.high)
        return *value;

    char message[240];
    if (!value)
        std::snprintf(message, sizeof message,
                      "The setting %s in section [%s] of zezerizo.ini is not a number; %g is "
                      "used instead.",
                      key, section.c_str(), fallback);
    else
        std::snprintf(message, sizeof message,
                      "The setting %s in section [%s] of zezerizo.ini is out of range (%g to %g); "
                      "%g is used instead.",
                      key, section.c_str(), range.low, range.high, fallback);
    // The bad text is part of the key, so a different bad value for the same setting warns again.
    if (context.tuningWarnings.firstTime(section + "/" + key + "=" + text))
        context.messages.inform(message, MessageIcon::Warning);
    return fallback;
}

} // namespace ruvize
