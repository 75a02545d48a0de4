/*
 * Keeps a simulated part for the simulation window and draws it there. startRun builds the stock
 * and hands out the sink for the run's moves, runFrame repaints at intervals, and finishRun
 * reports the result and lets go of the session. The running_ flag ties them together: while it is
 * set, showStock and paint do not rebuild the part; once it is clear, paint marks the warnings and
 * rebuilds the part when the header's stock differs.
 */
#include "ui/canvas/cut_part_view.h"

#include "interpreter/line_program.h"
#include "interpreter/run_session.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "stock/machine_timing.h"
#include "stock/part_picture.h"
#include "stock/part_summary.h"
#include "stock/program_stock.h"

#include <algorithm>

namespace ruvize {

PartProjection partProjectionOf(const ViewProjection &view)
{
    PartProjection p = view.kind() == ViewKind::Isometric  ? PartProjection::isometric()
                       : view.kind() == ViewKind::Parallel ? PartProjection::parallel()
                                                           : PartProjection::top();
    const ViewRect &rect = view.rect();
    p.scaleX = view.width() / (rect.xmax - rect.xmin);
    p.scaleY = view.height() / (rect.ymax - rect.ymin);
    // The offsets put the corner (xmin, ymin) at the lower left of the window. With xmin -10, xmax
    // 90 and a width of 500 the scale is 5 and offsetX is 50, so x = -10 lands on column 0.
    // offsetY starts from the height because rows count downward.
    p.offsetX = -rect.xmin * p.scaleX;
    p.offsetY = view.height() + rect.ymin * p.scaleY;
    return p;
}

CutPartView::CutPartView(const NcProgram &document, MessageBoxes &messages, Clock &clock,
                         const Settings &settings)
    : document_(document), messages_(messages), clock_(clock), settings_(settings),
      noProgram_(std::make_unique<LineProgram>())
{
}

// Leaves stock_ null when the header's stock is refused, so callers must test it afterwards. The
// old part is dropped first and cannot be mistaken for the new one.
void CutPartView::makeStock(const ProgramAccess &program)
{
    inches_ = document_.units() == Units::Inches;
    const StockBounds box = stockBoundsOf(document_.header());
    const double cell = defaultCutResolution(document_.units());
    // A header without a stock (or one too large for the memory) leaves the plain view.
    stock_.reset();
    if (!HeightMap::refusal(box, cell).empty())
        return;
    stock_ =
        std::make_unique<StockSimulation>(box, cell, program, machineTimingFromSettings(settings_),
                                          WorkerPool::helpersForThisMachine());
}

void CutPartView::showStock()
{
    if (!running_)
        makeStock(*noProgram_);
}

MotionSink *CutPartView::startRun(RunSession &session, const ProgramAccess &program)
{
    makeStock(program);
    if (!stock_)
        return nullptr;
    // Set only once a part exists, because finishRun uses stock_ without testing it.
    running_ = true;
    lastFrame_ = clock_.microseconds();
    // The callback holds the session by reference, so finishRun must be called while the session
    // still lives. The returned sink belongs to stock_ and is good until the part is next rebuilt.
    stock_->setLineSource([&session] { return session.controller().lastBlockLine() + 1; });
    return stock_.get();
}

std::string CutPartView::finishRun(SimulationWindow *window)
{
    if (!running_)
        return {};
    // Cleared before the refresh below, so that a paint from here on adds the warning marks.
    running_ = false;
    stock_->setLineSource({});
    stock_->flush();
    if (window)
        window->refresh();
    std::string summary = kCaption;
    // The summary equals the bare caption only before the first line is added, which gives "Cut
    // part: a, b".
    for (const std::string &line : partSummary(*stock_, inches_))
        summary += (summary == kCaption ? ": " : ", ") + line;
    const std::size_t warnings = stock_->warnings().count();
    if (warnings > 0) {
        summary += warnings == 1 ? std::string(", 1 warning")
                                 : ", " + std::to_string(warnings) + " warnings";
        showWarnings();
    }
    return summary;
}

// With 18 warnings the box lists the first 15 in program order and ends with "... and 3 more".
void CutPartView::showWarnings() const
{
    const std::vector<CutWarning> warnings = stock_->warnings().inProgramOrder();
    const std::size_t count = stock_->warnings().count();
    std::string text = count == 1 ? std::string("The cut part has 1 warning:\n")
                                  : "The cut part has " + std::to_string(count) + " warnings:\n";
    for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
        text += "\nline " + std::to_string(warnings[i].line) + ": " +
                CutWarnings::text(warnings[i], inches_);
    if (count > kWarningsShown)
        text += "\n... and " + std::to_string(count - kWarningsShown) + " more";
    text += "\n\nThe places are marked on the part with red rings.";
    messages_.show(text, kCaption, MessageIcon::Warning, MessageButtons::Ok);
}

// While no part exists, each idle paint tries to make one, so a stock corrected in the header
// shows at the next paint.
void CutPartView::paint(SimulationWindow &window)
{
    // Another program, or a changed stock: the part shown so far is not this program's.
    if (!running_ && (!stock_ || !(stock_->map().box() == stockBoundsOf(document_.header()))))
        makeStock(*noProgram_);
    if (!stock_)
        return;
    std::vector<PartMark> marks;
    if (!running_) {
        for (const CutWarning &warning : stock_->warnings().list())
            marks.push_back({warning.x, warning.y});
    }
    drawPart(stock_->map(), partProjectionOf(window.view()), window.raster(), marks);
}

// Returns true only when it has painted. After a frame at 0, a call at 150000 microseconds does
// nothing and one at 210000 draws.
bool CutPartView::runFrame(SimulationWindow &window)
{
    if (!running_ || !stock_)
        return false;
    const std::int64_t now = clock_.microseconds();
    if (now - lastFrame_ < kFrameIntervalMicroseconds)
        return false;
    // Taken before the drawing, so the time spent painting counts towards the interval.
    lastFrame_ = now;
    stock_->flush();
    paint(window);
    return true;
}

} // namespace ruvize
