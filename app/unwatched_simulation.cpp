#include "app/unwatched_simulation.h"

#include "app/command_line_run.h"
#include "app/program_check.h"
#include "interpreter/motion_pipeline.h"
#include "interpreter/status_readouts.h"
#include "ui/canvas/deferred_outline_view.h"
#include "ui/canvas/simulation_animator.h"

#include <system_error>

namespace ruvize {
namespace {

// The sinks that draw, with what they draw through. On lines of memory of their own: a line
// that the drawing thread writes and the run's thread reads (or the other way round) would
// pass between the cores at every access.
struct alignas(64) DrawingSinks {
    explicit DrawingSinks(SimulationWindow &window)
        : view(window.runView()), animator(view, clock, kFullSimulationSpeed),
          readouts(window.statusPanel())
    {
    }
    // Nobody watches the picture while it is drawn: the outline is inverted where the run
    // leaves it, not at every move.
    DeferredOutlineView view;
    // Full speed: the picture is the same at every speed, and the animator never waits on its
    // clock. A clock of its own keeps the drawing thread off the run's.
    CommandLineClock clock;
    SimulationAnimator animator;
    StatusReadouts readouts;
};

} // namespace

RunOutcome simulateUnwatched(const ProgramAccess &program, const Settings &settings,
                             SimulationWindow &window,
                             std::optional<CallQueueCapacity> drawingThread)
{
    DrawingSinks sinks(window);
    // Declared after the sinks it carries: it has ended before they go.
    std::optional<MotionPipeline> drawing;
    const RunOutcome outcome = runInSimulation(program, settings, [&](RunSession &) {
        RunWatchers watchers;
        watchers.sinks = {&sinks.animator, &sinks.readouts};
        if (drawingThread) {
            try {
                drawing.emplace(watchers.sinks, *drawingThread);
                watchers.sinks = {&*drawing};
            } catch (const std::system_error &) {
                // No thread to be had: the run draws as it goes, the picture is the same.
            }
        }
        return watchers;
    });
    if (drawing)
        drawing->finish();
    sinks.view.finish();
    return outcome;
}

} // namespace ruvize
