/*
 * Turns a run mode and the caret's line into the flags that steer a run.
 */
#include "interpreter/run_plan.h"

namespace ruvize {

RunPlan RunPlan::decode(RunMode mode, std::size_t caretLine)
{
    RunPlan plan;
    plan.mode = mode;
    plan.startLine = startsAtCaret(mode) ? caretLine : 0;
    plan.usesMachine = mode == RunMode::Machine || mode == RunMode::MachineOnly ||
                       mode == RunMode::MachineOnlyFromLine;
    plan.followsToStart = mode == RunMode::MachineOnlyFromLine && plan.startLine > 0;
    plan.homesAtStart = plan.usesMachine && !plan.followsToStart;
    plan.draws = mode != RunMode::MachineOnly && mode != RunMode::MachineOnlyFromLine;
    plan.drawsBeforeStart =
        mode != RunMode::SimulateFromLine && mode != RunMode::SingleStepFromLine;
    plan.steps = mode == RunMode::SingleStep || mode == RunMode::SingleStepFromLine;
    return plan;
}

} // namespace ruvize
