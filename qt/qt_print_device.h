#pragma once

#include "platform/print_device.h"
#include "platform/retained_heap.h"
#include "print/print_job.h"
#include "qt/fixed_pitch_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace ruvize {

// A Qt printer, or a PDF file written by Qt's printer, as the listing's page writer sees it.
class QtPrintDevice final : public PrintDevice {
public:
    // fileName: the file a PDF printer's messages name, when it writes under another name.
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer, std::string fileName = {});
    ~QtPrintDevice() override;

    int horizontalResolution() const override;
    int verticalResolution() const override;
    double horizontalSizeMillimetres() const override;
    int pixelsPerInchY() const override;

    void selectFont(const PrintFont &font) override;
    int textWidth(std::string_view text) override;
    int textHeight(std::string_view text) override;
    void drawText(int x, int y, std::string_view text) override;

    bool startDocument(const std::string &name) override;
    bool newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    std::string error() const override { return error_; }

private:
    bool fail(const std::string &what);
    // Draws the text the fixed-pitch fonts gathered: before other text, and at the end of a
    // page.
    void drawGatheredText();
    std::string outputFile() const;
    const QFontMetrics &metrics() const { return fonts_[current_].metrics; }

    // Each font the listing asked for, with its metrics, made once: a listing switches between
    // a few fonts thousands of times.
    struct LoadedFont {
        PrintFont request;
        QFont font;
        QFontMetrics metrics;
        // The listing's code font gathers its lines and draws them without laying them out;
        // looked at when the font first draws.
        bool fixedPitchLookedAt = false;
        std::optional<FixedPitchText> fixedPitch;
    };

    std::unique_ptr<QPrinter> printer_;
    std::string fileName_;
    // From the document's start to its end or abort.
    std::optional<RetainedHeap> retainedHeap_;
    QPainter painter_;
    std::vector<LoadedFont> fonts_;
    std::size_t current_ = 0;
    std::string error_;
};

// The system print dialog over the main window; page ranges and selection are not offered.
class QtPrinterDialog final : public PrinterDialog {
public:
    explicit QtPrinterDialog(QWidget *owner) : owner_(owner) {}
    std::unique_ptr<PrintDevice> choosePrinter() override;

private:
    QPointer<QWidget> owner_;
};

// A printer that writes a PDF file on the given paper ("A4" or "Letter").
std::unique_ptr<QPrinter> pdfPrinter(const std::string &path, QPageSize::PageSizeId paper);

// A PDF file standing in for the printer the print dialog would choose; there is no dialog,
// nothing to cancel and no input to let through. shownPath: the name messages give the file
// when it is written under another (a temporary file that later replaces it).
class PdfFileEnvironment final : public PrintEnvironment {
public:
    PdfFileEnvironment(std::string path, QPageSize::PageSizeId paper, std::string shownPath = {})
        : path_(std::move(path)), shownPath_(std::move(shownPath)), paper_(paper)
    {
    }
    std::unique_ptr<PrintDevice> choosePrinter() override
    {
        return std::make_unique<QtPrintDevice>(pdfPrinter(path_, paper_), shownPath_);
    }
    void openCancelDialog(std::function<void()>) override {}
    void closeCancelDialog() override {}
    void dispatchPendingInput() override {}

private:
    std::string path_;
    std::string shownPath_;
    QPageSize::PageSizeId paper_;
};

} // namespace ruvize
