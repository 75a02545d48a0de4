#pragma once

namespace ruvize {

// A G or M word's code: the value truncated; values that do not fit a 16-bit code are no code
// of the dialect (9999) rather than an overflowing cast.
inline int truncatedCode(double value)
{
    return value > -32768.0 && value < 32768.0 ? static_cast<int>(value) : 9999;
}

// A word's value rounded to the nearest integer (S, subprogram labels and counts), held to the
// integer range.
inline int roundedValue(double value)
{
    value += 0.5;
    if (!(value > -2147483648.0 && value < 2147483647.0))
        return value > 0.0 ? 2147483647 : -2147483647;
    return static_cast<int>(value);
}

} // namespace ruvize
