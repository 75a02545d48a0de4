/*
 * Turns the view calls of a run into bytes in a queue and later plays them back on the window. The
 * drawing methods each put a kind byte and its arguments; draw reads them in the same order,
 * gathers paths into strokes and hands these over together. lastQueued_ follows the writing side
 * and lastDrawn_ the reading side, so a path that continues the last one can be sent by its end
 * point alone.
 */
#include "ui/canvas/queued_run_view.h"

#include <cassert>

namespace ruvize {

// The byte that heads each queued call. The arguments carry no types or lengths, so put and
// takeCall must agree on their order and types; change both together.
enum class QueuedRunView::Kind : std::uint8_t {
    DrawPath,     // from x, y, to x, y, colour
    ContinuePath, // to x, y: from the end of the last path, in its colour
    DrawToolMark,
    BuildToolOutline,
    Refresh,
};

namespace {

bool sameColour(PathColour a, PathColour b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

// The callback captures this, so the view must stay at one address while the queue can still call
// it.
QueuedRunView::QueuedRunView(SimulationWindow &window, CallQueueCapacity capacity)
    : window_(window), projection_(window.view()), originZ_(window.gaugeOriginZ()),
      calls_(capacity, [this](const unsigned char *at, const unsigned char *end) { draw(at, end); })
{
}

void QueuedRunView::finish()
{
    calls_.finish();
}

void QueuedRunView::drawPath(ViewPixel from, ViewPixel to, PathColour colour)
{
    // A path is drawn without its gauge heights.
    if (lastQueued_ && from.x == lastQueued_->toX && from.y == lastQueued_->toY &&
        sameColour(colour, lastQueued_->colour))
        calls_.put(static_cast<std::uint8_t>(Kind::ContinuePath), to.x, to.y);
    else
        calls_.put(static_cast<std::uint8_t>(Kind::DrawPath), from.x, from.y, to.x, to.y, colour);
    // Recorded for both kinds, as draw updates lastDrawn_ for both. After (0,0) to (5,0), a path
    // from (5,0) to (5,8) in the same colour is queued as ContinuePath with 5, 8.
    lastQueued_ = SimulationWindow::PathStroke{from.x, from.y, to.x, to.y, colour};
}

void QueuedRunView::drawToolMark(ViewPixel at)
{
    calls_.put(static_cast<std::uint8_t>(Kind::DrawToolMark), at);
}

void QueuedRunView::buildToolOutline(int, double diameter)
{
    // The window draws the outline from the diameter alone.
    calls_.put(static_cast<std::uint8_t>(Kind::BuildToolOutline), diameter);
}

// lastQueued_ is kept, since draw leaves lastDrawn_ alone on a refresh too; the next path may
// still continue from it.
void QueuedRunView::refresh()
{
    calls_.put(static_cast<std::uint8_t>(Kind::Refresh));
}

void QueuedRunView::drawStrokes()
{
    if (!strokes_.empty())
        window_.drawPaths(strokes_, &bands_);
    strokes_.clear();
}

void QueuedRunView::draw(const unsigned char *at, const unsigned char *const end)
{
    // The paths are gathered until anything else comes, and drawn before it.
    while (at < end) {
        switch (static_cast<Kind>(*at++)) {
        case Kind::DrawPath:
            lastDrawn_.fromX = takeCall<int>(at);
            lastDrawn_.fromY = takeCall<int>(at);
            lastDrawn_.toX = takeCall<int>(at);
            lastDrawn_.toY = takeCall<int>(at);
            lastDrawn_.colour = takeCall<PathColour>(at);
            strokes_.push_back(lastDrawn_);
            break;
        case Kind::ContinuePath:
            // lastDrawn_ outlives a call of draw, so a batch may open with a ContinuePath whose
            // start came in the batch before.
            lastDrawn_.fromX = lastDrawn_.toX;
            lastDrawn_.fromY = lastDrawn_.toY;
            lastDrawn_.toX = takeCall<int>(at);
            lastDrawn_.toY = takeCall<int>(at);
            strokes_.push_back(lastDrawn_);
            break;
        case Kind::DrawToolMark:
            // The gathered paths came before the mark, so they must reach the window first;
            // otherwise the order of drawing would change.
            drawStrokes();
            window_.toggleToolMark(takeCall<ViewPixel>(at));
            break;
        case Kind::BuildToolOutline:
            drawStrokes();
            window_.buildToolOutline(takeCall<double>(at));
            break;
        case Kind::Refresh:
            drawStrokes();
            window_.refresh();
            break;
        }
    }
    // A batch must hold whole calls; a mismatch between put and takeCall shows up here.
    assert(at == end);
    // Draws the paths at the end of the batch, so none wait for a next batch that may not come.
    drawStrokes();
}

} // namespace ruvize
