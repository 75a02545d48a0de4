#pragma once

#include "document/tool_table.h"
#include "interpreter/line_program.h"
#include "interpreter/run_controller.h"
#include "stock/stock_simulation.h"

#include <memory>
#include <string>
#include <vector>

namespace ruvize::testing {

// The stock of the worked cases: 40 x 40 x 10 mm, its top at Z0 and its corner at X0 Y0.
inline constexpr StockBounds kTestStock{0.0, 0.0, -10.0, 40.0, 40.0, 0.0};

// A program run in simulation with the cut part fed from its moves, as the verbs run it.
struct StockRun {
    RunOutcome outcome;
    std::unique_ptr<StockSimulation> stock;
};

// lines are the program's G-code lines after "G50 X100 Y100 Z50" (which the helper puts first,
// so that the soft limits leave the whole stock reachable) and before M02; tools are the
// program's tools 1, 2, ...
StockRun runStock(const std::vector<std::string> &lines, const std::vector<ToolData> &tools,
                  double resolution, const StockBounds &box = kTestStock, unsigned helpers = 3);

ToolData tool(ToolType type, double diameter);

// The height of the cell under a point.
float heightAt(const HeightMap &map, double x, double y);

} // namespace ruvize::testing
