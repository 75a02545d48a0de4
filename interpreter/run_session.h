#pragma once

#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "machine/machine.h"

namespace ruvize {

class Clock;
class MessageBoxes;
class MotionObserver;
class PortIo;
class ProgramAccess;
class RunEditorLink;
class RunStatusDisplay;
class Settings;
class SimulationView;
class SingleStepDialog;
class ToolEditor;

// Who watches a run. The operator sees dwells take their time and the ending message in a
// box; a command-line run passes its dwells at once and reports the ending itself.
enum class RunAudience { Operator, CommandLine };

// The one set-up of a program run: the machine on its clock and ports, the motion executor
// that drives it, and the run controller with the standard code units. The verbs and the
// window shell build their runs here. The windows and dialogs a run reports to are hooked on
// the session, and detach() drops every such hook, so an owner that outlives its windows
// tears down in one call whatever it hooked.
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

    // The simulation window's run view and status panel; nulls take them off.
    void showRunOn(SimulationView *view, RunStatusDisplay *status);
    void setEditor(RunEditorLink *editor) { controller_.setEditor(editor); }
    void setSingleStepDialog(SingleStepDialog *dialog) { controller_.setSingleStepDialog(dialog); }
    void setToolEditor(ToolEditor *tools) { controller_.setToolEditor(tools); }
    void setObserver(MotionObserver *observer) { executor_.setObserver(observer); }

    // Takes off the program, the windows, the dialogs and the observer hooked on the session.
    void detach();

    // Runs the program set from its first line; returns when the run has ended.
    RunOutcome run(RunMode mode) { return controller_.run(mode); }

private:
    Machine machine_;
    MotionExecutor executor_;
    RunController controller_;
};

} // namespace ruvize
