#pragma once

#include "platform/dialog_host.h"
#include "ui/commands/wizard_memory.h"
#include "wizards/block_inserters.h"

#include <optional>
#include <string>

namespace ruvize {

// The wizards' dialogs. Each shows the remembered values in the program's units (`units` is
// the wizard's, taken when it started) and answers none on Cancel. Fields whose value the run
// would refuse (a feed beyond the executor's limits, a peck no deeper than its clearance, more
// depth passes than a cycle allows) are refused with "Value out of range" like any field out
// of its range.

// Initialize: OK stores the shared feed. The lines are written in the units chosen.
std::optional<InitializeValues> askInitialize(DialogHost &host, Units programUnits,
                                              WizardMemory &memory);
std::optional<ToolChangeValues> askToolChange(DialogHost &host, const WizardUnits &units);
// Linear movement: the feed as shown; OK stores it as the shared feed.
std::optional<double> askFeed(DialogHost &host, const WizardUnits &units, WizardMemory &memory);
// Comment: the text is shown again next time; false on Cancel.
[[nodiscard]] bool askComment(DialogHost &host, std::string &text);

struct ContourChoice {
    ContourSettings settings;
    bool chainEntities = false;
};
// OK stores the feed and the four lengths.
std::optional<ContourChoice> askContour(DialogHost &host, const WizardUnits &units,
                                        WizardMemory &memory);

struct PocketChoice {
    int shape = kRectangularPocket;
    PocketSettings settings;
};
// OK stores the shape and the lengths, but not the shared feed.
std::optional<PocketChoice> askPocket(DialogHost &host, const WizardUnits &units,
                                      WizardMemory &memory);
// OK stores the feed and the three lengths.
std::optional<DrillSettings> askDrill(DialogHost &host, const WizardUnits &units,
                                      WizardMemory &memory);

// The dialog that automatic chaining shows for each of several ways on: 1 Yes, 100 No,
// 0 Cancel.
inline constexpr int kChainNoId = 100;
[[nodiscard]] int askChainConfirmation(DialogHost &host);

} // namespace ruvize
