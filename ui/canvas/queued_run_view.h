#pragma once

#include "interpreter/call_queue.h"
#include "interpreter/simulation_view.h"
#include "platform/worker_pool.h"
#include "ui/canvas/simulation_window.h"
#include "ui/canvas/view_projection.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ruvize {

// The run view of a simulation window that nobody watches (`ruvize render`), drawn on a thread
// of its own: the paths, outlines and repaints a run asks for are queued in order and drawn
// on the window on the queue's thread, while the animator goes on projecting the next moves.
// The projections are answered here, from the window's projection as it stands at
// construction: nothing zooms, moves or resizes a window nobody watches. Nobody can stop such
// a run either, so stopRequested is false without asking the window.
//
// Nobody else touches the window, or what it draws on, from construction to finish().
class QueuedRunView final : public SimulationView {
public:
    explicit QueuedRunView(SimulationWindow &window, CallQueueCapacity capacity = {});
    QueuedRunView(const QueuedRunView &) = delete;
    QueuedRunView &operator=(const QueuedRunView &) = delete;

    // Waits until everything queued is drawn and ends the thread; the window is the caller's
    // again. Throws what the drawing threw (what was queued after it was not drawn).
    void finish();

    ViewPixel project(double x, double y, double z) override
    {
        return projection_.project(x, y, z, originZ_);
    }
    ExactPixel projectExact(double x, double y, double z) override
    {
        return projection_.projectExact(x, y, z);
    }
    void drawPath(ViewPixel from, ViewPixel to, PathColour colour) override;
    void drawToolMark(ViewPixel at) override;
    void buildToolOutline(int toolType, double diameter) override;
    bool stopRequested() override { return false; }
    void refresh() override;

private:
    enum class Kind : std::uint8_t;
    // On the queue's thread.
    void draw(const unsigned char *at, const unsigned char *end);
    void drawStrokes();

    SimulationWindow &window_;
    const ViewProjection projection_;
    const double originZ_;
    // The last path queued: the chords of an arc and a chain of moves each go on from its end,
    // in its colour, and are queued as their end alone.
    std::optional<SimulationWindow::PathStroke> lastQueued_;
    // On the queue's thread, on lines of memory of their own (the fields above are the
    // animator's thread's): the paths of a batch that follow one another, drawn together, and
    // the last path drawn, which a continued one starts from.
    alignas(64) std::vector<SimulationWindow::PathStroke> strokes_;
    SimulationWindow::PathStroke lastDrawn_{};
    // The queue's thread draws the upper rows of a long run of paths, this pool's the lower.
    WorkerPool bands_{1};
    // Last: its thread has ended before the rest goes.
    CallQueue calls_;
};

} // namespace ruvize
