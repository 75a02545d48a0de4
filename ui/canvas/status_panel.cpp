/*
 * Keeps ten rows of run values as boxed text in a small raster and redraws a row only when its
 * text has changed. Setters store a value and mark its row in a bit mask; raster() draws the
 * marked rows, while refresh() repaints the frame, the boxes and every row. The row number ties
 * the setters, rowText, rowTop, the mask and drawnText_ together, so a setter has to pass the
 * number under which rowText reads its field.
 */
#include "ui/canvas/status_panel.h"

#include "platform/number_text.h"
#include "settings/settings.h"
#include "ui/shell/system_colours.h"

#include <cstdio>

namespace ruvize {
namespace {

std::string format(const char *pattern, auto... values)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

const FontRequest kPanelFont{"Arial", 15, false};

// The 16-bit fields of the panel keep what a 16-bit value can hold.
int asShort(int value)
{
    // Only the low 16 bits survive: a speed of 40000 is stored and shown as -25536.
    return static_cast<short>(value);
}

} // namespace

StatusPanel::StatusPanel(WindowHost &host, const Settings &settings, bool inches)
    : Window(host), settings_(settings), decimals_(inches ? 3 : 2)
{
    Raster &picture = canvas().raster();
    if (picture.width() != kWidth || picture.height() != kHeight)
        picture.resize(kWidth, kHeight, kButtonFace);
    // Draws every row, so drawnText_ already holds the texts of the default values when raster()
    // first compares against it.
    refresh();
}

int StatusPanel::rowTop(int row)
{
    // Rows are 20 pixels apart, with 7 more after row 0 and after row 6 for the two separators:
    // row 6 starts at 127, row 7 at 154.
    int top = row > 0 ? 20 * row + 7 : 0;
    if (row > 6)
        top += 7;
    return top;
}

std::string StatusPanel::rowText(int row) const
{
    switch (row) {
    case 0:
        return runState_ == 1 ? "PAUSED" : runState_ == 2 ? "RUNNING" : "HALTED";
    case 1:
        return format("S%d", spindleSpeed_);
    case 2:
        return "F" + fixedNumber(feed_, decimals_);
    case 3:
        return feedMode_ == FeedMode::PerRevolution ? "Per Rev" : "Per Min";
    case 4:
        return units_ == Units::Inches ? "Inches" : "MM";
    case 5:
        return distanceMode_ == DistanceMode::Incremental ? "Incremental" : "Absolute";
    case 6:
        // Pads with a zero to two digits but does not cut: 5 gives T05 and 123 gives T123.
        return format("T%2.2d", tool_);
    case 7:
        return "X" + fixedNumber(x_, decimals_);
    case 8:
        return "Y" + fixedNumber(y_, decimals_);
    case 9:
        return "Z" + fixedNumber(z_, decimals_);
    default:
        return {};
    }
}

void StatusPanel::showRunState(int state)
{
    runState_ = asShort(state);
    changed(0);
}

void StatusPanel::showSpindleSpeed(int rpm)
{
    spindleSpeed_ = asShort(rpm);
    changed(1);
}

void StatusPanel::showFeed(double feed)
{
    feed_ = feed;
    changed(2);
}

void StatusPanel::showFeedMode(FeedMode mode)
{
    feedMode_ = mode;
    changed(3);
}

void StatusPanel::showUnits(Units units)
{
    units_ = units;
    changed(4);
}

void StatusPanel::showDistanceMode(DistanceMode mode)
{
    distanceMode_ = mode;
    changed(5);
}

void StatusPanel::showTool(int tool)
{
    tool_ = asShort(tool);
    changed(6);
}

void StatusPanel::showX(double x)
{
    x_ = x;
    changed(7);
}

void StatusPanel::showY(double y)
{
    y_ = y;
    changed(8);
}

void StatusPanel::showZ(double z)
{
    z_ = z;
    changed(9);
}

Raster &StatusPanel::raster()
{
    drawChangedRows();
    return canvas().raster();
}

void StatusPanel::changed(int row)
{
    // The mask is tested before the new bit goes in: setting X and then Y flushes once and leaves
    // bits 7 and 8 set.
    if (changedRows_ == 0)
        canvas().flush();
    changedRows_ |= 1u << row;
}

void StatusPanel::drawChangedRows()
{
    for (int row = 0; changedRows_ != 0 && row < kRows; ++row) {
        const unsigned bit = 1u << row;
        if ((changedRows_ & bit) == 0)
            continue;
        changedRows_ &= ~bit;
        // A value that moved and came back, or changed below the shown decimals, leaves the
        // row as it is.
        if (rowText(row) != drawnText_[row])
            drawRow(row);
    }
}

void StatusPanel::refresh()
{
    const int w = kWidth;
    const int h = kHeight;
    Raster &picture = canvas().raster();
    picture.fill(kButtonFace);
    Pen black(picture, kBlackPixel);
    black.moveTo(w - 1, 0);
    black.lineTo(0, 0);
    black.lineTo(0, h - 1);
    black.lineTo(w - 1, h - 1);
    black.lineTo(w - 1, 0);
    // White above and left with shadow below and right makes the panel look raised; the row boxes
    // swap the two and look sunken.
    Pen white(picture, kWhitePixel);
    Pen shadow(picture, kButtonShadow);
    white.moveTo(w - 2, 1);
    white.lineTo(1, 1);
    white.lineTo(1, h - 2);
    shadow.moveTo(1, h - 2);
    shadow.lineTo(w - 2, h - 2);
    shadow.lineTo(w - 2, 1);
    for (int row = 0; row < kRows; ++row) {
        const int a = rowTop(row);
        shadow.moveTo(75, a + 6);
        shadow.lineTo(6, a + 6);
        shadow.lineTo(6, a + 20);
        white.moveTo(6, a + 20);
        white.lineTo(75, a + 20);
        white.lineTo(75, a + 6);
    }
    for (int y : {26, 153}) {
        shadow.line(2, y, w - 2, y);
        white.line(2, y + 1, w - 2, y + 1);
    }
    // The fill wiped all the text, so every row is drawn whatever drawnText_ says, and no earlier
    // mark is still needed.
    changedRows_ = 0;
    for (int row = 0; row < kRows; ++row)
        drawRow(row);
}

void StatusPanel::drawRow(int row)
{
    const int a = rowTop(row);
    // Clears the inside of the box, so that MM leaves nothing of a longer Inches behind.
    canvas().raster().fillRect(7, a + 7, 75, a + 19, kButtonFace);
    // The colour is read at each drawing, but drawChangedRows compares text alone, so a new colour
    // shows after refresh() or the next change of the state's text.
    const Pixel colour = row == 0 ? pixelOf(settings_.colourOf(8)) : kButtonText;
    drawnText_[row] = rowText(row);
    canvas().selectFont(kPanelFont);
    canvas().drawText(8, a + 6, drawnText_[row], colour);
    canvas().flush();
}

} // namespace ruvize
