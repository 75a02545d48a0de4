#include "interpreter/run_session.h"

#include "interpreter/standard_units.h"

namespace ruvize {

RunSession::RunSession(Clock &clock, PortIo &ports, MessageBoxes &messages,
                       const Settings &settings, RunAudience audience)
    : machine_(clock, ports, messages, settings), executor_(machine_),
      controller_(executor_, messages)
{
    installStandardUnits(controller_);
    if (audience == RunAudience::CommandLine) {
        executor_.setTimedDwells(false);
        controller_.setShowsEndingMessage(false);
    }
}

void RunSession::showRunOn(SimulationView *view, RunStatusDisplay *status)
{
    executor_.setView(view);
    // The controller hands the panel on to the executor as well.
    controller_.setStatusDisplay(status);
}

void RunSession::detach()
{
    controller_.setProgram(nullptr);
    showRunOn(nullptr, nullptr);
    setEditor(nullptr);
    setSingleStepDialog(nullptr);
    setToolEditor(nullptr);
    setObserver(nullptr);
}

} // namespace ruvize
