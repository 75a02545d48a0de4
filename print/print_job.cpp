/*
 * Runs one document through a print device, from the choice of printer to the outcome. begin()
 * prepares the scale, fonts and margins; the text calls then share a vertical position y_, counted
 * in pixels from the top margin, which writeText() reads and advance() moves. The first error is
 * kept in error_, and together with cancelled_ it stops further text and page breaks until end()
 * aborts or finishes the document and releases the device.
 */
#include "print/print_job.h"

#include <cmath>
#include <cstdio>

namespace ruvize {
namespace {

constexpr std::size_t kLongestText = 512;

int pointsToPixels(int points, int pixelsPerInch)
{
    // Adding half of 72 rounds to the nearest pixel: 11 points at 300 per inch give 3336 / 72 =
    // 46.
    return (points * pixelsPerInch + 36) / 72;
}

// Empty pieces are kept, so that a piece's index stays its column: "a", two tabs and "b" give
// three pieces. The views point into the caller's text.
std::vector<std::string_view> splitAtTabs(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
}

std::size_t roleIndex(PrintFontRole role)
{
    return static_cast<std::size_t>(role);
}

} // namespace

PrintJob::PrintJob(PrintEnvironment &environment) : environment_(environment) {}

PrintJob::~PrintJob()
{
    if (active())
        end();
}

// False only when no printer was chosen. A document that fails to start still returns true, so the
// caller must go on to end() for the error.
bool PrintJob::begin(const std::string &documentName)
{
    std::unique_ptr<PrintDevice> device = environment_.choosePrinter();
    if (!device)
        return false;
    if (!device->startDocument(documentName)) {
        error_ = device->error();
        device_ = std::move(device);
        return true; // end() tells what went wrong
    }
    device_ = std::move(device);
    environment_.openCancelDialog([this] { cancel(); });
    cancelDialogOpen_ = true;

    const int width = device_->horizontalResolution();
    const double widthMillimetres = device_->horizontalSizeMillimetres();
    pixelsPerMillimetre_ = widthMillimetres > 0.0 ? width / widthMillimetres : 0.0;
    const int perInch = device_->pixelsPerInchY();
    using H = PrintFont::Height;
    fonts_[roleIndex(PrintFontRole::Title)] = {"Arial", pointsToPixels(18, perInch), H::Character,
                                               true, false};
    fonts_[roleIndex(PrintFontRole::Subtitle)] = {"Arial", pointsToPixels(12, perInch),
                                                  H::Character, true, true};
    fonts_[roleIndex(PrintFontRole::Body)] = {"Arial", pointsToPixels(11, perInch), H::Character,
                                              false, false};
    // The heading's cell is 4 mm in whole pixels, then seven fifths of that.
    fonts_[roleIndex(PrintFontRole::Heading)] = {"Arial", pixels(4.0) * 7 / 5, H::Cell, true,
                                                 false};
    fonts_[roleIndex(PrintFontRole::Code)] = {"Courier New", pointsToPixels(11, perInch),
                                              H::Character, false, false};
    selectFont(PrintFontRole::Code);
    setMargins(0, 0, 0, 0);
    return true;
}

// Cuts off the fraction: at 23.622 pixels per millimetre, 4 mm are 94 pixels, and the heading's
// cell becomes 94 * 7 / 5 = 131.
int PrintJob::pixels(double millimetres) const
{
    return static_cast<int>(millimetres * pixelsPerMillimetre_);
}

// Keeps the first error only. The substitute text matters because an empty error_ means success
// everywhere else.
void PrintJob::check(bool succeeded)
{
    if (!succeeded && error_.empty())
        error_ = device_->error().empty() ? "the printing system failed" : device_->error();
}

void PrintJob::setMargins(double left, double right, double top, double bottom)
{
    if (!active())
        return;
    // All four are edges measured from the device's origin, not widths, and the next line starts
    // again at the top margin.
    left_ = pixels(left);
    right_ = device_->horizontalResolution() - pixels(right);
    top_ = pixels(top);
    bottom_ = device_->verticalResolution() - pixels(bottom);
    y_ = 0;
}

void PrintJob::setTabs(const std::vector<double> &positions)
{
    if (!active())
        return;
    tabs_.clear();
    for (double position : positions)
        tabs_.push_back(pixels(position));
}

void PrintJob::selectFont(PrintFontRole role)
{
    if (!active())
        return;
    currentFont_ = role;
    device_->selectFont(fonts_[roleIndex(role)]);
}

int PrintJob::lineHeight()
{
    return device_->textHeight("ABC");
}

void PrintJob::writeText(std::string_view text, int firstColumn, TextAlignment alignment)
{
    if (!active() || cancelled_ || !error_.empty())
        return;
    environment_.dispatchPendingInput();
    if (top_ + y_ > bottom_)
        breakPage();

    const std::vector<std::string_view> pieces = splitAtTabs(text.substr(0, kLongestText));
    const int stops = static_cast<int>(tabs_.size());
    const int fieldWidth = right_ - left_;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty())
            continue;
        const int column = firstColumn + static_cast<int>(i);
        int start = 0;
        int end = fieldWidth;
        if (column > 0 && stops > 0) {
            // Column n starts at stop n - 1 and ends at the next stop or the right margin. With
            // stops 100 and 250 in a field of 600, column 1 spans 100 to 250, column 2 spans 250
            // to 600, and higher columns share that last span.
            start = tabs_[std::min(column, stops) - 1];
            end = column < stops ? tabs_[column] : fieldWidth;
        }
        // Only a centred or right-aligned piece needs its width measured.
        int position = start;
        if (alignment == TextAlignment::Centred)
            position = start + (end - start - device_->textWidth(pieces[i])) / 2;
        else if (alignment == TextAlignment::Right)
            position = end - device_->textWidth(pieces[i]);
        device_->drawText(left_ + position, top_ + y_, pieces[i]);
    }
}

// Uses the height of the font now selected and never breaks the page itself; the next writeText()
// or keepTogether() does.
void PrintJob::advance(int lines)
{
    if (active())
        y_ += lines * lineHeight();
}

void PrintJob::keepTogether(int lines)
{
    if (active() && top_ + y_ + lines * lineHeight() > bottom_)
        breakPage();
}

// Centred on the device's full width, whatever the margins. It leaves the body font selected, so
// the caller must select its own again.
void PrintJob::writePageNumber(int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "Page %d", number);
    device_->selectFont(fonts_[roleIndex(PrintFontRole::Body)]);
    const int x = (device_->horizontalResolution() - device_->textWidth(text)) / 2;
    const int y = device_->verticalResolution() - device_->textHeight(text);
    device_->drawText(x, y, text);
}

void PrintJob::breakPage()
{
    if (cancelled_ || !error_.empty())
        return;
    ++pageNumber_;
    writePageNumber(pageNumber_);
    check(device_->newPage());
    y_ = 0;
    writePageNumber(pageNumber_ + 1);
    // currentFont_ still names the font of the running text, which the page numbers replaced on
    // the device.
    selectFont(currentFont_);
}

PrintOutcome PrintJob::end()
{
    if (!active())
        return {};
    if (cancelDialogOpen_) {
        environment_.closeCancelDialog();
        cancelDialogOpen_ = false;
    }
    PrintOutcome outcome;
    // A cancelled job is reported as cancelled even if an error was recorded too.
    if (cancelled_ || !error_.empty()) {
        device_->abortDocument();
        outcome.kind = cancelled_ ? PrintOutcome::Kind::Cancelled : PrintOutcome::Kind::Failed;
    } else {
        // Finishing can fail as well, so the outcome is decided only after this check.
        check(device_->endDocument());
        outcome.kind = error_.empty() ? PrintOutcome::Kind::Printed : PrintOutcome::Kind::Failed;
    }
    outcome.error = error_;
    device_.reset();
    return outcome;
}

} // namespace ruvize
