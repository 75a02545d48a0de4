#pragma once

#include "wizards/wizard_units.h"

namespace ruvize {

// Checks that a value a wizard dialog lets through becomes a word the interpreter accepts
// when the program runs. The dialogs' own ranges are wider than what a run allows; a program
// that fails at the machine is worse than a field refused while the operator is still at it.
// Each check looks at the number as the line will carry it (rounded to the decimals).

// A feed word: the executor refuses feeds below 1 and above 10000 millimetres per minute.
bool feedAccepted(double shownFeed, const WizardUnits &units);

// The feed a dialog proposes for a feed kept in millimetres per minute: its number in the
// program's units, or, where the line would carry a number the run refuses or the field's
// largest number would be passed, the nearest number in the line's decimals that is accepted.
double proposedFeed(double millimetresPerMinute, double largestShown, const WizardUnits &units);

// The depth per feed cycle of a pecking cycle (G73, G83): more than 1.1 times the clearance
// the cycle keeps above each peck (2 mm, or 0.1 inch in inch programs).
bool peckAccepted(double shownDepth, const WizardUnits &units);
// The depth per feed cycle a dialog proposes for one kept in millimetres: its number in the
// program's units, or the smallest number in the line's decimals that a pecking cycle accepts.
double proposedPeck(double millimetres, const WizardUnits &units);

// A pocket's depth levels from the initial to the final depth (millimetres): at most as many
// as the pocket cycle cuts before it calls the pocket a typing error.
bool pocketLevelsAccepted(double initialDepth, double finalDepth, double depthPerPass,
                          const WizardUnits &units);

// The number of depth passes the contour wizard cuts (initial, final and per-pass depths in
// millimetres); 0 when the initial depth is already below the last pass.
int contourPassCount(double initialDepth, double finalDepth, double depthPerPass);
// Every pass writes the whole chain again: more passes than this are a typing error.
inline constexpr int kMaximumContourPasses = 1000;

} // namespace ruvize
