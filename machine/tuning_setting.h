#pragma once

#include <string>

namespace ruvize {

struct MachineContext;

// The values a tuning key can mean. With `positive` the lower end is 0 itself excluded (a
// count per unit or a rate), otherwise `low` is the least value allowed.
struct TuningRange {
    double low;
    double high;
    bool positive = false;
};

// A tuning value from the component's section of zezerizo.ini. A value outside the range (or
// no number at all: "abc", "nan") falls back to the model's default, and the operator is told
// which key, so that a damaged file cannot command a voltage or a count no drive can take.
double readTuning(MachineContext &context, const std::string &section, const char *key,
                  double fallback, TuningRange range);

} // namespace ruvize
