#pragma once

#include "platform/dialog_host.h"

namespace ruvize {

class NcProgram;
class RefreshView;
class Settings;

// Tools > Options: simulation speed (in per cent) and colour set. OK makes both current (the
// colour set in the run's settings), writes "verspeed" to zezerizo.ini and "colourset" to
// zorvlathe.ini (section Defaults) and repaints the simulation window (if any) when the colour set
// changed. speedFraction is the simulation speed as a fraction of full speed. Answers the dialog's
// result.
[[nodiscard]] int runOptionsDialog(DialogHost &host, Settings &settings, double &speedFraction,
                                   RefreshView *simulation, DialogWindow *owner = nullptr);
// The same on the simulation speed the windowed program animates its runs at (kept within
// its range).
int editOptions(DialogHost &host, Settings &settings, double &simulationSpeed,
                RefreshView *simulation, DialogWindow *owner = nullptr);

// Tools > Stock options: units, material, stock size and work origin of the program. OK
// stores them (lengths in millimetres), marks the program changed, repaints the simulation
// window and sets the status panel's decimals (3 for inches, 2 for millimetres).
int editStockOptions(DialogHost &host, NcProgram &program, DialogWindow *owner = nullptr);

// The Grid tool: grid spacing in program units and whether the grid is drawn. OK stores them,
// marks the program changed and repaints the simulation window.
int editGrid(DialogHost &host, NcProgram &program, DialogWindow *owner = nullptr);

} // namespace ruvize
