#include "wizards/wizard_units.h"

#include "document/nc_program.h"

#include <cstdlib>

namespace ruvize {

WizardUnits WizardUnits::of(Units programUnits)
{
    if (programUnits == Units::Inches)
        return {kInchesPerMillimetre, 3, true};
    return {1.0, 2, false};
}

std::string WizardUnits::number(double shown) const
{
    return fixedNumber(shown, decimals);
}

double WizardUnits::readBack(double shown) const
{
    // The interpreter scales words read under G70 by 25.4, not by the inverse of our factor.
    const double written = std::strtod(number(shown).c_str(), nullptr);
    return inches ? written * 25.4 : written;
}

} // namespace ruvize
