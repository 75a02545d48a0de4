/*
 * Reads the words of a drilling block into one hole and then drills it. readWords fills the hole
 * from the block start, the modal cycle values and the words present; execute sends it through a
 * path sink and updates the programmed position. Values read here go back to the modal state,
 * where a later repeat finds them.
 */
#include "interpreter/cycle_units.h"

#include "dialect/cycle_limits.h"
#include "interpreter/drill_cycle.h"
#include "interpreter/executor_path_sink.h"
#include "interpreter/motion_executor.h"
#include "interpreter/word_steps.h"

namespace ruvize {

namespace {

constexpr const char *absoluteOnlyMessage = "ERROR : Canned Cycles work only in ABSOLUTE mode";
constexpr const char *rRequiredMessage = "ERROR : R CODE WORD required";
constexpr const char *qRequiredMessage = "ERROR : Q CODE WORD required";
constexpr const char *pRequiredMessage = "ERROR : P CODE WORD required";

bool usesShift(int code)
{
    return code == 73 || code == 76 || code == 83;
}
bool usesDwell(int code)
{
    return code == 82 || code == 89;
}

class DrillingCycles final : public CodeUnit {
public:
    bool handles(int code) const override { return isDrillingCycle(code); }

    bool readWords(Interpreter &interpreter, BlockState &block) override
    {
        ModalState &modal = interpreter.modal();
        // Tested before any word is read, so in incremental mode even a block that would drill
        // nothing fails.
        if (modal.distanceMode == DistanceMode::Incremental) {
            interpreter.fail(absoluteOnlyMessage);
            return false;
        }
        // A block that repeats the cycle takes the last cycle's words and may end anywhere;
        // a block that names it must give R and its Q or P; a block of tail words drills
        // nothing.
        const bool repeat = block.repeated;
        drill_ = repeat || blockNamesCode(block);
        if (!drill_)
            return true;
        hole_ = DrillHole{};
        hole_.code = block.code;
        hole_.x = block.start.x;
        hole_.y = block.start.y;
        // After G81 X10 Z-10 R2 in millimetres, a repeating block with only X20 drills at X20 down
        // to -10 with R at 2, and takes Y from its own start.
        hole_.bottom = repeat ? modal.cycleZ : block.start.z;
        hole_.retract = modal.cycleR;
        hole_.shift = modal.cycleQ;
        hole_.dwellSeconds = modal.cycleP;

        // An absent word counts as success and leaves the default in place. Only the current word
        // is looked at, so the calls below fix the order X, Y, Z, R, then Q or P. The last
        // argument of stepPastWord says whether the block may end here: G81 may end after R, G83
        // only after Q.
        const auto take = [&](char letter, double &into, double value) {
            if (!wordIs(block, letter))
                return true;
            into = value;
            const bool complete =
                repeat || (letter == 'R' && !usesShift(block.code) && !usesDwell(block.code)) ||
                letter == 'Q' || letter == 'P';
            return stepPastWord(interpreter, block, complete);
        };
        // Y's value is read only after X has been stepped past, so the order of these two calls
        // matters.
        if (!take('X', hole_.x, interpreter.length(block.word.value)) ||
            !take('Y', hole_.y, interpreter.length(block.word.value)))
            return false;
        // The bottom is stored even when it defaults to the start, so a repeat drills as deep.
        if (!take('Z', hole_.bottom, interpreter.length(block.word.value)))
            return false;
        modal.cycleZ = hole_.bottom;

        // A missing R has to be caught here, because take accepts an absent word.
        if (!wordIs(block, 'R') && !repeat) {
            interpreter.fail(rRequiredMessage);
            return false;
        }
        if (!take('R', hole_.retract, interpreter.length(block.word.value)))
            return false;
        modal.cycleR = hole_.retract;

        // Codes that use neither Q nor P leave the stored values of both unchanged.
        if (usesShift(block.code)) {
            if (!wordIs(block, 'Q') && !repeat) {
                interpreter.fail(qRequiredMessage);
                return false;
            }
            if (!take('Q', hole_.shift, interpreter.length(block.word.value)))
                return false;
            modal.cycleQ = hole_.shift;
        } else if (usesDwell(block.code)) {
            if (!wordIs(block, 'P') && !repeat) {
                interpreter.fail(pRequiredMessage);
                return false;
            }
            // Seconds, whatever the units.
            if (!take('P', hole_.dwellSeconds, block.word.value))
                return false;
            modal.cycleP = hole_.dwellSeconds;
        }
        return true;
    }

    void execute(Interpreter &interpreter, BlockState &block) override
    {
        if (!drill_)
            return;
        hole_.initialLevel = block.start.z;
        // Replaces the default clearance with the one for the active units.
        hole_.clearance = dialect::peckClearance(interpreter.modal().units);
        ExecutorPathSink sink(interpreter);
        const CycleEnd end = drillHole(hole_, sink);
        // A failed hole leaves the programmed position as it was. Otherwise it becomes the initial
        // level for G76 and G84 and the R level for the other codes.
        if (end.error) {
            interpreter.fail(end.error);
            return;
        }
        interpreter.modal().programmedPosition = end.position;
    }

private:
    // Filled by readWords and meaningful to execute only while drill_ is true.
    DrillHole hole_;
    bool drill_ = false;
};

} // namespace

std::unique_ptr<CodeUnit> makeDrillingCycles()
{
    return std::make_unique<DrillingCycles>();
}

} // namespace ruvize
