/*
 * Paints the frame of the main window and places the canvas child within it. The rectangles of
 * MainWindowLayout follow from the client size and from statusHeight_, which the constructor
 * measures once. refresh() repaints the frame and the status line, while showPrompt() repaints the
 * status text alone; both draw it through paintStatusText(). A resize moves the child to its new
 * rectangle, and a resize or a move stores the placement.
 */
#include "ui/shell/main_window.h"

#include "ui/shell/system_colours.h"

#include <cstdio>

namespace ruvize {

PixelRect MainWindowLayout::canvas() const
{
    // Right and bottom come to width - 1 and height - statusHeight - 1, where refresh() draws the
    // light lines of the canvas frame.
    return {66, 1, 66 + (width - 67), 1 + (height - statusHeight - 2)};
}

PixelRect MainWindowLayout::editor() const
{
    return {0, 0, width - 67, kEditorHeight};
}

PixelRect MainWindowLayout::simulation() const
{
    // The bottom equals the canvas's own height, height - statusHeight - 2: 152 is kEditorHeight
    // plus 2, so a change of the editor's height must change it too.
    return {0, kEditorHeight, width - 67, kEditorHeight + (height - statusHeight - 152)};
}

PixelRect MainWindowLayout::statusClear() const
{
    return {4, height - statusHeight + 5, width - 3, height - 3};
}

MainWindow::MainWindow(WindowHost &host, MainWindowHost &frame, const Settings &settings)
    : Window(host), host_(frame), settings_(settings)
{
    canvas().selectFont(kSystemFont);
    // The 10 leaves 5 pixels above the text, as statusTextY() counts on, and 5 below.
    statusHeight_ = canvas().textHeight() + 10;
}

MainWindowLayout MainWindow::layout() const
{
    return {width(), height(), statusHeight_};
}

void MainWindow::setDocumentTitle(const std::string &title)
{
    // The caption holds at most 299 characters.
    std::string caption = "RU Vize - " + title;
    if (caption.size() > 299)
        caption.resize(299);
    host().setCaption(caption);
}

void MainWindow::showPrompt(const std::string &text)
{
    statusText_ = text.size() > 299 ? text.substr(0, 299) : text;
    Canvas &c = canvas();
    // Clears the old text first, inside the box lines, so that a shorter prompt leaves no remains
    // of a longer one.
    c.fillRect(layout().statusClear(), kButtonFace);
    paintStatusText();
    c.flush();
}

void MainWindow::paintStatusText()
{
    Canvas &c = canvas();
    c.selectFont(kSystemFont);
    c.drawText(layout().statusTextX(), layout().statusTextY(), statusText_, kButtonText);
}

namespace {

// A rectangle outlined with two colours: topLeft along the top and left edges, bottomRight
// along the bottom and right ones (corners inclusive).
void frame(Canvas &c, int left, int top, int right, int bottom, Pixel topLeft, Pixel bottomRight)
{
    c.drawLine(left, top, right, top, topLeft);
    c.drawLine(left, top, left, bottom, topLeft);
    c.drawLine(left, bottom, right + 1, bottom, bottomRight);
    c.drawLine(right, top, right, bottom, bottomRight);
}

} // namespace

void MainWindow::refresh()
{
    Canvas &c = canvas();
    const Pixel face = kButtonFace;
    const Pixel shadow = kButtonShadow;
    const int w = width();
    const int h = height();
    const int s = statusHeight_;

    // Toolbar strip with the sunken frames around the two toolbars.
    c.fillRect({0, 0, MainWindowLayout::kLeftMargin, h - s}, face);
    frame(c, 2, 1, 29, 292, kWhitePixel, shadow);
    frame(c, 1, 0, 30, 293, shadow, kWhitePixel);
    frame(c, 34, 1, 61, 226, kWhitePixel, shadow);
    frame(c, 33, 0, 62, 227, shadow, kWhitePixel);

    c.fillRect({0, h - s, w, h}, face);

    // Canvas frame: light on the bottom and right, shadow on the top and left.
    c.drawLine(66, h - s - 1, w - 1, h - s - 1, kWhitePixel);
    c.drawLine(w - 1, h - s - 1, w - 1, 0, kWhitePixel);
    c.drawLine(w - 1, 0, 65, 0, shadow);
    c.drawLine(65, 0, 65, h - s - 1, shadow);

    // The status line as a sunken box.
    c.drawLine(2, h - 3, 2, h - s + 3, shadow);
    c.drawLine(2, h - s + 3, w - 3, h - s + 3, shadow);
    c.drawLine(w - 3, h - s + 3, w - 3, h - 3, kWhitePixel);
    c.drawLine(w - 3, h - 3, 2, h - 3, kWhitePixel);

    // Comes after the fill of the status strip above, which would cover the text.
    paintStatusText();
    c.flush();
}

void MainWindow::resize(int width, int height, SizeKind kind)
{
    // The base class goes first, so that layout() works from the new size.
    Window::resize(width, height, kind);
    host_.placeCanvas(layout().canvas());
    storePlacement();
}

void MainWindow::limitSize(SizeLimits &limits)
{
    limits.minimumWidth = MainWindowLayout::kMinimumWidth;
    limits.minimumHeight = MainWindowLayout::kMinimumHeight;
}

void MainWindow::moved()
{
    storePlacement();
}

void MainWindow::storePlacement()
{
    if (const std::optional<WindowPlacement> placement = host_.currentPlacement())
        writeMainWindowPlacement(settings_, *placement);
}

} // namespace ruvize
