#pragma once

#include "platform/print_device.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

// What a print job needs from the program around it.
class PrintEnvironment {
public:
    virtual ~PrintEnvironment() = default;
    // The system print dialog; none when the operator did not confirm it.
    virtual std::unique_ptr<PrintDevice> choosePrinter() = 0;
    // Shows the modeless cancel dialog: its Cancel button calls cancel, until it is closed.
    virtual void openCancelDialog(std::function<void()> cancel) = 0;
    virtual void closeCancelDialog() = 0;
    // Lets pending keyboard and mouse input through, so the cancel dialog can be pressed.
    virtual void dispatchPendingInput() = 0;
};

enum class PrintFontRole { Title, Subtitle, Body, Heading, Code };
enum class TextAlignment { Left = 0, Centred = 1, Right = 2 };

// How a job ended.
struct PrintOutcome {
    enum class Kind {
        NotStarted, // the print dialog was not confirmed
        Printed,
        Cancelled, // the document was aborted, nothing of it is printed
        Failed,    // the printing system reported an error; the document was aborted
    };
    Kind kind = Kind::NotStarted;
    std::string error; // what the printing system said, for Failed
};

// A page writer: margins, tab stops, a line position and five fonts; it breaks and numbers
// pages. Lengths in millimetres are turned into device pixels with the printer's horizontal
// resolution, in both directions. Until begin succeeds every operation does nothing.
class PrintJob {
public:
    explicit PrintJob(PrintEnvironment &environment);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // Runs the print dialog and, when it is confirmed, starts the document (spooled as
    // documentName) with its first page and the cancel dialog, selects the code font and sets
    // all margins to 0. False when nothing was started.
    bool begin(const std::string &documentName);
    bool active() const { return device_ != nullptr; }

    void setMargins(double left, double right, double top, double bottom);
    void setTabs(const std::vector<double> &positions);
    void selectFont(PrintFontRole role);
    // Writes the pieces of text between its tab characters in the fields from firstColumn on.
    void writeText(std::string_view text, int firstColumn, TextAlignment alignment);
    void advance(int lines);
    // Starts a new page unless the next lines of the current font fit above the bottom limit.
    void keepTogether(int lines);
    // Ends or, after Cancel or an error, aborts the document and closes the cancel dialog.
    PrintOutcome end();

    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    int y() const { return y_; }

private:
    int pixels(double millimetres) const;
    int lineHeight();
    void breakPage();
    void writePageNumber(int number);
    void check(bool succeeded);

    PrintEnvironment &environment_;
    std::unique_ptr<PrintDevice> device_;
    bool cancelDialogOpen_ = false;
    double pixelsPerMillimetre_ = 0.0;
    std::vector<int> tabs_;
    int y_ = 0;
    int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
    bool cancelled_ = false;
    std::string error_;
    int pageNumber_ = 0;
    PrintFontRole currentFont_ = PrintFontRole::Code;
    std::array<PrintFont, 5> fonts_;
};

} // namespace ruvize
