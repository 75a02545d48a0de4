#include "ui/dialogs/field_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ruvize {

namespace {

// The part of the text a classic conversion would read as the number: leading blanks
// skipped, one '+' dropped (from_chars accepts only '-'). Empty when nothing may follow.
std::optional<std::string_view> numberPart(const std::string &text)
{
    std::string_view rest(text);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n' ||
                             rest.front() == '\r' || rest.front() == '\f' || rest.front() == '\v'))
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
            return std::nullopt;
    }
    if (rest.empty())
        return std::nullopt; // blanks or a lone sign: nothing was converted
    return rest;
}

} // namespace

std::optional<double> parseRealText(const std::string &text)
{
    if (text.empty())
        return 0.0;
    std::optional<std::string_view> part = numberPart(text);
    if (!part)
        return std::nullopt;
    // Only digits, sign, point and exponent: rules out "inf", "nan" and the like up front.
    for (char c : *part)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(part->data(), part->data() + part->size(), value,
                                        std::chars_format::general);
    if (error != std::errc() || end != part->data() + part->size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseIntegerText(const std::string &text)
{
    if (text.empty())
        return 0;
    std::optional<std::string_view> part = numberPart(text);
    if (!part)
        return std::nullopt;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(part->data(), part->data() + part->size(), value, 10);
    if (error != std::errc() || end != part->data() + part->size())
        return std::nullopt;
    return value;
}

std::string formatReal(double value, int precision)
{
    // A zero is shown without a sign, also when arithmetic left it as -0.
    if (value == 0.0)
        value = 0.0;
    char buffer[64];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

std::string formatInteger(std::int64_t value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

} // namespace ruvize
