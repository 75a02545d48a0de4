#pragma once

#include "interpreter/interpreter.h"
#include "interpreter/run_plan.h"

#include <cstddef>
#include <string>

namespace ruvize {

class SingleStepDialog;

// How a run ended.
struct RunOutcome {
    // The message that ended the run (as shown in the "Run" box); empty after Cancel in the
    // single-step dialog.
    std::string message;
    // Ended by its own M02 or M30 block.
    bool programEnd = false;
    // The document line of the block that ended the run, when a block was executed.
    bool hasLine = false;
    std::size_t line = 0;
};

// Runs a whole program in one of the seven run modes, decoded once into a run plan. It is the
// interpreter object itself: the run-ended flag is part of the modal state.
class RunController : public Interpreter {
public:
    static constexpr const char *kRunCaption = "Run";
    static constexpr const char *kBlockMissing = "M02 block missing.";

    using Interpreter::Interpreter;

    void setSingleStepDialog(SingleStepDialog *dialog) { singleStep_ = dialog; }
    // The command-line verbs print the ending message themselves instead of showing it.
    void setShowsEndingMessage(bool shows) { showsEndingMessage_ = shows; }

    // Runs the program from its first line; returns when the run has ended.
    RunOutcome run(RunMode mode);

private:
    void showEnding(const char *message);
    void poll(const RunPlan &plan);
    // The status panel's run state row (RunStatusDisplay's states).
    void showRunState(int state);
    // A machine run from a line: the operator confirms what the start does, then the mill is
    // homed and brought to the state and the start point of the line. False when the run
    // ends there (Cancel, a refusal or a fault, recorded in the outcome).
    bool bringMachineToLine(std::size_t line, RunOutcome &outcome);

    SingleStepDialog *singleStep_ = nullptr;
    int shownRunState_ = -1;
    bool showsEndingMessage_ = true;
};

} // namespace ruvize
