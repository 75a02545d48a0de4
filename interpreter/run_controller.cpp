#include "interpreter/run_controller.h"

#include "interpreter/line_start.h"
#include "interpreter/motion_executor.h"
#include "interpreter/program_access.h"
#include "interpreter/run_displays.h"
#include "machine/machine.h"
#include "platform/message_box.h"
#include "platform/single_step_dialog.h"

namespace ruvize {

void RunController::showEnding(const char *message)
{
    // The drives are stopped before a run shows why it ended.
    showRunState(RunStatusDisplay::kHalted);
    if (showsEndingMessage_)
        messages().show(message, kRunCaption, MessageIcon::Error, MessageButtons::Ok);
}

void RunController::showRunState(int state)
{
    if (state == shownRunState_)
        return;
    shownRunState_ = state;
    executor().showRunState(state);
}

void RunController::poll(const RunPlan &plan)
{
    if (plan.usesMachine)
        executor().machine().components().interface().Poll();
}

bool RunController::bringMachineToLine(std::size_t line, RunOutcome &outcome)
{
    MotionExecutor &executor = this->executor();
    auto end = [&](const char *message) {
        executor.stopAll();
        outcome.message = message;
        showEnding(message);
        modal_.runEnded = true;
        return false;
    };
    if (modal_.compensation != CompensationSide::None)
        return end(LineStart::kInsideCompensation);
    const LineStart start = LineStart::plan(executor, modal_, line);
    showRunState(RunStatusDisplay::kPaused);
    const MessageAnswer answer = messages().show(start.describe(modal_.units), kRunCaption,
                                                 MessageIcon::Question, MessageButtons::OkCancel);
    showRunState(RunStatusDisplay::kRunning);
    if (answer != MessageAnswer::Ok) {
        // Nothing was moved; the run ends without a message, as a single-step Cancel does.
        modal_.runEnded = true;
        return false;
    }
    executor.setMachineUse(MachineUse::Move);
    if (!start.carryOut(executor))
        return end(executor.fault().text());
    return true;
}

RunOutcome RunController::run(RunMode mode)
{
    MotionExecutor &executor = this->executor();
    RunOutcome outcome;
    RunEditorLink *editor = this->editor();
    // The modes that do not start at the caret run the whole program from its first line.
    RunPlan plan =
        RunPlan::decode(mode, editor && RunPlan::startsAtCaret(mode) ? editor->caretLine() : 0);
    const std::size_t startLine = plan.startLine;

    modal_.resetForRun();
    forgetExecutedBlocks();
    // From a line, the machine is reset and homed only once the operator has agreed to what
    // the start will do: Cancel leaves it as it stands.
    bool following = plan.followsToStart;
    executor.begin(plan);
    shownRunState_ = -1;
    MachineFault &fault = executor.fault();
    if (fault.pending()) {
        // A homing time-out leaves the axis it was driving under power: stop it too.
        executor.stopAll();
        outcome.message = fault.text();
        showEnding(fault.text());
        return outcome;
    }

    showRunState(RunStatusDisplay::kRunning);
    const std::size_t lineCount = program() ? program()->lineCount() : 0;
    std::size_t line = 0;
    while (line < lineCount) {
        poll(plan);
        executor.setDraw(plan.drawsBlockAt(line));
        // Once reached (a block may jump over the start line), the machine moves for good.
        if (following && line >= startLine) {
            if (!bringMachineToLine(line, outcome))
                break;
            following = false;
        }
        executor.setMachineUse(plan.machineUse(following));
        executeBlock(line);
        poll(plan);
        if (const char *message = errorMessage()) {
            executor.stopAll();
            // Stopping ramps the spindle down, watching the emergency stop: one seen then, in
            // the final M05 or at the M02 ends the run as stopped, not as a program end.
            const bool stopped = modal_.runEnded && fault.pending();
            outcome.message = stopped ? fault.text() : message;
            outcome.programEnd = modal_.runEnded && !stopped;
            showEnding(outcome.message.c_str());
            modal_.runEnded = true;
            break;
        }
        poll(plan);
        if (fault.pending()) {
            executor.stopAll();
            outcome.message = fault.text();
            showEnding(fault.text());
            modal_.runEnded = true;
            break;
        }
        poll(plan);
        if (plan.stepsBefore(line) && singleStep_) {
            showRunState(RunStatusDisplay::kPaused);
            const SingleStepAnswer answer = singleStep_->ask();
            showRunState(RunStatusDisplay::kRunning);
            if (answer == SingleStepAnswer::Run) {
                plan.runOn();
            } else if (answer == SingleStepAnswer::Cancel) {
                modal_.runEnded = true;
                break;
            }
        }
    }
    executor.stopAll();
    showRunState(RunStatusDisplay::kHalted);
    if (editor)
        editor->selectLine(line);
    outcome.hasLine = hasExecutedBlock();
    outcome.line = lastBlockLine();
    if (!modal_.runEnded) {
        outcome.message = kBlockMissing;
        showEnding(kBlockMissing);
    }
    return outcome;
}

} // namespace ruvize
