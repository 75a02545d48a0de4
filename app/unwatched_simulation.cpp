#include "app/unwatched_simulation.h"

#include "app/command_line_run.h"
#include "app/program_check.h"
#include "interpreter/motion_pipeline.h"
#include "interpreter/status_readouts.h"
#include "ui/canvas/deferred_outline_view.h"
#include "ui/canvas/queued_run_view.h"
#include "ui/canvas/simulation_animator.h"

#include <system_error>
#include <utility>
#include <vector>

namespace ruvize {
namespace {

// The sinks that draw (the animator and the status readouts), with the view the animator draws
// through. The animator and the readouts each on lines of memory of their own: they may be
// kept on different threads, and a line that one thread writes and another reads would pass
// between their cores at every access.
struct alignas(64) DrawingSinks {
    DrawingSinks(SimulationView &target, StatusPanel &panel)
        : view(target), animator(view, clock, kFullSimulationSpeed), readouts(panel)
    {
    }
    // Nobody watches the picture while it is drawn: the outline is inverted where the run
    // leaves it, not at every move.
    DeferredOutlineView view;
    // Full speed: the picture is the same at every speed, and the animator never waits on its
    // clock. A clock of its own keeps the drawing thread off the run's.
    CommandLineClock clock;
    SimulationAnimator animator;
    alignas(64) StatusReadouts readouts;
};

// A queue's thread, or none when the system has no thread to give: the run then does that
// part of the drawing itself, and the picture is the same.
template <class Queued, class... Arguments>
void startIfThreads(std::optional<Queued> &queued, Arguments &&...arguments)
{
    try {
        queued.emplace(std::forward<Arguments>(arguments)...);
    } catch (const std::system_error &) {
        // Left empty: the construction did not finish.
    }
}

} // namespace

RunOutcome simulateUnwatched(const ProgramAccess &program, const Settings &settings,
                             SimulationWindow &window,
                             std::optional<CallQueueCapacity> drawingThread)
{
    // The run's thread queues the moves to the animator's thread, which queues what it draws
    // to the pixels' thread and what the status panel shows to the panel's. Each is declared
    // before what feeds it, so that it ends after it.
    std::optional<QueuedRunView> pixels;
    if (drawingThread)
        startIfThreads(pixels, window, *drawingThread);
    DrawingSinks sinks(pixels ? static_cast<SimulationView &>(*pixels) : window.runView(),
                       window.statusPanel());
    std::optional<MotionPipeline> panel;
    std::optional<MotionPipeline> moves;
    const RunOutcome outcome = runInSimulation(program, settings, [&](RunSession &) {
        RunWatchers watchers;
        watchers.sinks = {&sinks.animator, &sinks.readouts};
        if (drawingThread) {
            startIfThreads(panel, std::vector<MotionSink *>{&sinks.readouts}, *drawingThread);
            if (panel)
                watchers.sinks = {&sinks.animator, &*panel};
            startIfThreads(moves, watchers.sinks, *drawingThread);
            if (moves)
                watchers.sinks = {&*moves};
        }
        return watchers;
    });
    if (moves)
        moves->finish();
    if (panel)
        panel->finish();
    sinks.view.finish();
    if (pixels)
        pixels->finish();
    return outcome;
}

} // namespace ruvize
