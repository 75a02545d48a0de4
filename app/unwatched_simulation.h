#pragma once

#include "interpreter/call_queue.h"
#include "interpreter/run_controller.h"
#include "ui/canvas/simulation_window.h"

#include <optional>

namespace ruvize {

class ProgramAccess;
class Settings;

// Runs the program in simulation, as the verbs run it, into a simulation window that nobody
// watches while it is drawn: at full speed, the tool outline inverted where the run leaves it,
// the status panel kept current. The window then shows what it would show at the end of the
// same run on screen. With drawingThread the moves are followed and the status panel kept on a
// thread of their own, and the window's pixels drawn on a third, each fed through a queue of
// that capacity, while this thread reads and checks the program: the same picture, sooner on a
// machine with cores to spare.
RunOutcome simulateUnwatched(const ProgramAccess &program, const Settings &settings,
                             SimulationWindow &window,
                             std::optional<CallQueueCapacity> drawingThread);

} // namespace ruvize
