#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ruvize {

// Number texts of dialog fields. Independent of the process locale (the windowing toolkit sets
// the user's locale, which must not turn "2.5" into an invalid number).

// A decimal number filling the whole text (leading blanks and a '+' allowed, a trailing blank
// not); the empty text is 0. Infinities, NaN, hexadecimal forms and numbers too large for a
// double are not numbers here.
std::optional<double> parseRealText(const std::string &text);

// The same for a decimal integer that fits 32 bits.
std::optional<std::int32_t> parseIntegerText(const std::string &text);

// printf's "%.<precision>g" in the C locale.
std::string formatReal(double value, int precision);
std::string formatInteger(std::int64_t value);

} // namespace ruvize
