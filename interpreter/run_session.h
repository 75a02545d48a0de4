#pragma once

#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "machine/machine.h"

#include <vector>

namespace ruvize {

class Clock;
class MessageBoxes;
class MotionSink;
class PortIo;
class ProgramAccess;
class RunEditorLink;
class RunStatusDisplay;
class Settings;
class SingleStepDialog;
class ToolEditor;

// Who watches a run. The operator sees dwells take their time and the ending message in a
// box; a command-line run passes its dwells at once and reports the ending itself.
enum class RunAudience { Operator, CommandLine };

// The windows, dialogs and sinks one run reports to; each may be absent.
struct RunWatchers {
    // The status panel; the run feeds it through a StatusReadouts sink.
    RunStatusDisplay *status = nullptr;
    RunEditorLink *editor = nullptr;
    SingleStepDialog *singleStep = nullptr;
    ToolEditor *tools = nullptr;
    // Further sinks, in order: the simulation window's animator, a move listing, the cut part.
    std::vector<MotionSink *> sinks;
};

// The one set-up of a program run: the machine on its clock and ports, the motion executor
// that drives it, and the run controller with the standard code units. The verbs and the
// window shell build their runs here; each run is given its watchers, which it holds only
// while it runs.
class RunSession {
public:
    // The settings are the run's: the machine's selection and tuning, the block budget.
    RunSession(Clock &clock, PortIo &ports, MessageBoxes &messages, const Settings &settings,
               RunAudience audience);
    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;

    Machine &machine() { return machine_; }
    MotionExecutor &executor() { return executor_; }
    RunController &controller() { return controller_; }

    // The program the next runs execute; the session does not own it.
    void setProgram(const ProgramAccess *program) { controller_.setProgram(program); }

    // Runs the program set from its first line (or the editor's caret, as the mode says);
    // returns when the run has ended.
    RunOutcome run(RunMode mode, const RunWatchers &watchers = {});

private:
    Machine machine_;
    MotionExecutor executor_;
    RunController controller_;
};

} // namespace ruvize
