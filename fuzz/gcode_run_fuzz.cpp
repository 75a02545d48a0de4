// Any bytes as a plain G-code file, read and run once in simulation as `ruvize check --gcode`
// runs it: block syntax, execution, compensation, cycles and subprograms see every input.
#include "fuzz/scratch_file.h"
#include "fuzz/silent_messages.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "interpreter/standard_units.h"
#include "interpreter/text_program.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/port_io.h"
#include "settings/settings.h"

#include <cstdlib>

namespace {

using namespace ruvize;

// Waits of a simulated run pass at once; every read moves the clock on.
class SteppingClock final : public Clock {
public:
    std::int64_t microseconds() override { return now_ += 100000; }

private:
    std::int64_t now_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input = fuzz::writeScratchFile("input.gcode", data, size);
    TextProgram program;
    if (!program.read(input))
        std::abort();

    fuzz::SilentMessages messages;
    SteppingClock clock;
    AbsentBoard ports;
    // The scratch directory holds no settings file: every run has the default machine.
    static const Settings settings(fuzz::scratchDirectory());
    Machine machine(clock, ports, messages, settings);
    MotionExecutor executor(machine);
    executor.setTimedDwells(false);
    RunController controller(executor, messages);
    installStandardUnits(controller);
    controller.setProgram(&program);
    controller.setShowsEndingMessage(false);
    // Small enough that a run of a short input ends well within the fuzzer's time-out, large
    // enough for every cycle and subprogram of the corpus.
    controller.setBlockBudget(200000);
    controller.run(RunMode::Simulate);
    return 0;
}
