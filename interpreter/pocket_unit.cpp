/*
 * Reads the words of a G54 to G56 block and cuts the pocket they describe. Reading fills the
 * block's target and a set of cycle words kept in the unit, and execution builds the pocket from
 * both, so a block must be read before it is executed. The pass count is checked against the block
 * budget before any motion is sent.
 */
#include "interpreter/cycle_units.h"

#include "interpreter/executor_path_sink.h"
#include "interpreter/motion_executor.h"
#include "interpreter/pocket_cycle.h"
#include "interpreter/word_steps.h"

namespace ruvize {

namespace {

class PocketCycles final : public CodeUnit {
public:
    bool handles(int code) const override { return code >= 54 && code <= 56; }

    bool readWords(Interpreter &interpreter, BlockState &block) override
    {
        // The unit keeps its words between blocks, so without this reset a K or P from an earlier
        // pocket would still count as given.
        words_ = Words{};
        const bool incremental = interpreter.modal().distanceMode == DistanceMode::Incremental;
        for (int axis = 0; axis < 3; ++axis) {
            if (!wordIs(block, "XYZ"[axis]))
                continue;
            const double value = interpreter.length(block.word.value);
            // Only X, Y and Z follow the distance mode: with a target of 10, an incremental X5
            // gives 15. The other words are taken as written.
            block.target[axis] = incremental ? block.target[axis] + value : value;
            block.hasAxis[axis] = true;
            if (!stepPastWord(interpreter, block, true))
                return false;
        }
        // An absent letter succeeds and leaves its default, so false means only that stepping past
        // a word failed.
        const auto take = [&](char letter, double &into, bool &given) {
            if (!wordIs(block, letter))
                return true;
            into = interpreter.length(block.word.value);
            given = true;
            return stepPastWord(interpreter, block, true);
        };
        bool unused = false;
        if (block.code == 56 && (!take('I', words_.i, unused) || !take('J', words_.j, unused)))
            return false;
        return take('D', words_.d, unused) && take('K', words_.k, words_.hasK) &&
               take('P', words_.p, words_.hasP);
    }

    void execute(Interpreter &interpreter, BlockState &block) override
    {
        MotionExecutor &executor = interpreter.executor();
        Pocket pocket;
        pocket.code = block.code;
        pocket.start = block.start;
        pocket.x = block.target.x;
        pocket.y = block.target.y;
        pocket.i = words_.i;
        pocket.j = words_.j;
        pocket.depth = block.target.z;
        // With a start at Z0, no K, a depth of -5 and D2, the levels are 0, -2, -4 and -5.
        pocket.firstDepth = words_.hasK ? words_.k : block.start.z;
        pocket.depthPerPass = words_.d;
        pocket.cuttingFeed = interpreter.modal().feed;
        // Without P the plunge goes at the cutting feed rather than failing on a feed of 0.
        pocket.plungeFeed = words_.hasP ? words_.p : pocket.cuttingFeed;
        if (executor.currentTool() >= 1)
            pocket.toolDiameter = -executor.currentToolNegatedDiameter();
        pocket.compensation = interpreter.modal().compensation;
        const std::uint64_t passes = pocketPasses(pocket);
        if (!interpreter.fitsBlockBudget(passes))
            return;
        interpreter.chargeBlocks(passes);
        ExecutorPathSink sink(interpreter);
        const PocketEnd end = cutPocket(pocket, sink);
        if (end.error) {
            interpreter.fail(end.error);
            return;
        }
        // The cycle ends back at its start point, not at the X, Y and Z of the block.
        interpreter.modal().programmedPosition = end.position;
    }

private:
    struct Words {
        double i = 0.0, j = 0.0, d = 0.0, k = 0.0, p = 0.0;
        bool hasK = false, hasP = false;
    };
    Words words_;
};

} // namespace

std::unique_ptr<CodeUnit> makePocketCycles()
{
    return std::make_unique<PocketCycles>();
}

} // namespace ruvize
