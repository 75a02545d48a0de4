#pragma once

#include "nc/vocabulary.h"
#include "platform/number_text.h"

#include <string>

namespace ruvize {

// How a wizard shows lengths and writes numbers, fixed by the program's units when the wizard
// starts: shown value = millimetres x factor; numbers in lines carry `decimals` decimals.
struct WizardUnits {
    double factor = 1.0;
    int decimals = 2;
    bool inches = false;

    static WizardUnits of(Units programUnits);
    // The number as a generated line carries it ("%.*f").
    std::string number(double shown) const;
    // A length kept in millimetres as a generated line carries it.
    std::string length(double millimetres) const { return number(millimetres * factor); }
    // What the interpreter reads back from number(shown), in millimetres.
    double readBack(double shown) const;
};

} // namespace ruvize
