#pragma once

#include "machine/tuning_ranges.h"

#include <set>
#include <string>

namespace ruvize {

struct MachineContext;

// The damaged tuning values the operator has been told of in this run: a value read again (the
// next Configure, a reload after a wrong update password) does not repeat its warning.
class TuningWarnings {
public:
    // True the first time the text is given.
    bool firstTime(const std::string &text) { return told_.insert(text).second; }

private:
    std::set<std::string> told_;
};

// A tuning value from the component's section of zezerizo.ini, held to the key's range. A
// value that is no number ("abc", "nan", "12mm") or lies outside the range falls back to the
// model's default, and the operator is told which key, once, so that a damaged file cannot
// command a voltage, a count or a wait that no drive can take. A missing or empty value is the
// default without a word.
double readTuning(MachineContext &context, const std::string &section, const char *key,
                  const TuningRange &range, double fallback);

} // namespace ruvize
