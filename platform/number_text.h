#pragma once

#include <string>

namespace ruvize {

// "%.*f" of the value, except that a value that rounds to zero is written without a sign:
// "0.00", never "-0.00", whether it was -0.0 or a small negative remainder of arithmetic.
std::string fixedNumber(double value, int decimals);

} // namespace ruvize
