/*
 * Runs a short G-code program through the interpreter in simulation and returns the outcome
 * together with the stock that was cut. The caller's lines are wrapped in a fixed start and end,
 * the stock simulation watches the session as a sink, and it is flushed before anyone reads its
 * map or warnings.
 */
#include "stock_run.h"

#include "document/tool_table.h"
#include "interpreter/run_session.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <cmath>

namespace ruvize::testing {

StockRun runStock(const std::vector<std::string> &lines, const std::vector<ToolData> &tools,
                  double resolution, const StockBounds &box, unsigned helpers)
{
    std::vector<std::string> program{"N1 G90 G71", "N2 G50 X100 Y100 Z50"};
    program.insert(program.end(), lines.begin(), lines.end());
    program.emplace_back("N9999 M02");
    LineProgram access(program);
    for (std::size_t i = 0; i < tools.size(); ++i)
        access.setTool(static_cast<int>(i) + 1, tools[i]);

    TempDir directory;
    const Settings settings(directory.path().string());
    VirtualClock clock;
    AbsentBoard ports;
    ScriptedMessageBoxes messages;
    RunSession session(clock, ports, messages, settings, RunAudience::CommandLine);
    StockRun run;
    run.stock =
        std::make_unique<StockSimulation>(box, resolution, access, MachineTiming{}, helpers);
    // The tests expect lines counted from 1, hence the added one.
    run.stock->setLineSource([&session] { return session.controller().lastBlockLine() + 1; });
    session.setProgram(&access);
    RunWatchers watchers;
    watchers.sinks.push_back(run.stock.get());
    run.outcome = session.run(RunMode::Simulate, watchers);
    // The source refers to the local session, but the stock leaves with the result, so it is
    // dropped before the session goes.
    run.stock->setLineSource({});
    run.stock->flush();
    return run;
}

ToolData tool(ToolType type, double diameter)
{
    return {static_cast<int>(type), type != ToolType::NotUsed, diameter, 0.0};
}

float heightAt(const HeightMap &map, double x, double y)
{
    // Floor sends a point just left of the box to column -1, where truncation would give 0.
    const auto column = static_cast<int>(std::floor((x - map.box().xmin) / map.cellWidth()));
    const auto row = static_cast<int>(std::floor((y - map.box().ymin) / map.cellDepth()));
    return map.height(column, row);
}

} // namespace ruvize::testing
