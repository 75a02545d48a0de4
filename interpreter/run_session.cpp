/*
 * Builds the machine, executor and controller once and lends them a set of watchers for the length
 * of each run. A guard object hooks the watchers on before the controller starts and takes them
 * off when the run returns or throws, so the session keeps no pointer to them between runs.
 */
#include "interpreter/run_session.h"

#include "interpreter/standard_units.h"
#include "interpreter/status_readouts.h"
#include "settings/settings.h"

#include <optional>

namespace ruvize {
namespace {

// Hooks a run's watchers on the controller and the executor, and takes them off again however
// the run ends.
class WatchedRun {
public:
    WatchedRun(RunController &controller, MotionExecutor &executor, const RunWatchers &watchers)
        : controller_(controller), executor_(executor), watchers_(watchers)
    {
        controller.setEditor(watchers.editor);
        controller.setSingleStepDialog(watchers.singleStep);
        controller.setToolEditor(watchers.tools);
        for (MotionSink *sink : watchers.sinks)
            executor.addSink(sink);
        if (watchers.status) {
            readouts_.emplace(*watchers.status);
            executor.addSink(&*readouts_);
        }
    }
    ~WatchedRun()
    {
        // The executor holds a pointer into this object, so the sink must come off before
        // readouts_ is destroyed with the other members.
        if (readouts_)
            executor_.removeSink(&*readouts_);
        for (MotionSink *sink : watchers_.sinks)
            executor_.removeSink(sink);
        controller_.setEditor(nullptr);
        controller_.setSingleStepDialog(nullptr);
        controller_.setToolEditor(nullptr);
    }
    WatchedRun(const WatchedRun &) = delete;
    WatchedRun &operator=(const WatchedRun &) = delete;

private:
    RunController &controller_;
    MotionExecutor &executor_;
    // Held by reference: the caller's watchers must outlive the run, with the sink list unchanged
    // so that removal matches what was added.
    const RunWatchers &watchers_;
    std::optional<StatusReadouts> readouts_;
};

} // namespace

RunSession::RunSession(Clock &clock, PortIo &ports, MessageBoxes &messages,
                       const Settings &settings, RunAudience audience)
    : machine_(clock, ports, messages, settings), executor_(machine_),
      controller_(executor_, messages, settings.readBlockBudget())
{
    installStandardUnits(controller_);
    if (audience == RunAudience::CommandLine) {
        executor_.setTimedDwells(false);
        controller_.setShowsEndingMessage(false);
    }
}

RunOutcome RunSession::run(RunMode mode, const RunWatchers &watchers)
{
    // Needs a name: an unnamed temporary would be destroyed at once, leaving the run unwatched.
    const WatchedRun watched(controller_, executor_, watchers);
    return controller_.run(mode);
}

} // namespace ruvize
