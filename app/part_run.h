#pragma once

#include "app/verb_options.h"
#include "interpreter/run_controller.h"
#include "stock/stock_simulation.h"

#include <memory>
#include <optional>
#include <string>

namespace ruvize {

class Settings;

// A program file run in simulation into its cut part, as `stock` and `render --stock` do.
struct PartRun {
    // Why nothing was run: the file's refusal, or a resolution the stock cannot take. Empty
    // when the program ran.
    std::string refusal;
    RunOutcome outcome;
    bool inches = false;
    std::unique_ptr<StockSimulation> stock;

    std::size_t endLine() const { return outcome.hasLine ? outcome.line + 1 : 0; }
};

// gcode: every line of the file is a G-code line of a new program (default header and tools).
// Without a resolution, the default of the program's units.
PartRun runPart(const std::string &path, bool gcode, std::optional<double> resolution,
                const Settings &settings);

// "--resolution MM": the cell size of the cut part, a length above zero.
VerbOption resolutionOption(std::optional<double> &resolution);

} // namespace ruvize
