#include "ui/canvas/deferred_outline_view.h"

#include <algorithm>

namespace ruvize {

void DeferredOutlineView::drawPath(ViewPixel from, ViewPixel to, PathColour colour)
{
    // The window lifts an outline it shows around a path; one owed here is not shown yet.
    finish();
    view_.drawPath(from, to, colour);
}

void DeferredOutlineView::drawToolMark(ViewPixel at)
{
    const auto found = std::find(owed_.begin(), owed_.end(), at);
    if (found != owed_.end())
        owed_.erase(found);
    else
        owed_.push_back(at);
}

void DeferredOutlineView::buildToolOutline(int toolType, double diameter)
{
    finish(); // the owed marks are of the present outline
    view_.buildToolOutline(toolType, diameter);
}

void DeferredOutlineView::refresh()
{
    owed_.clear(); // a repaint wipes every outline
    view_.refresh();
}

void DeferredOutlineView::finish()
{
    for (const ViewPixel &at : owed_)
        view_.drawToolMark(at);
    owed_.clear();
}

} // namespace ruvize
