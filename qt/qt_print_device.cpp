/*
 * Measures and draws text through a QPainter on a QPrinter. Measuring and drawing both use the
 * current entry of a list of loaded fonts, so the font is selected first; drawing has an effect
 * only between startDocument and endDocument or abortDocument. Fixed-pitch text may be gathered in
 * its font's entry and reaches the painter only when other text, a new page or the document's end
 * flushes it. Steps that fail return false and leave their message for error().
 */
#include "qt/qt_print_device.h"

#include <QFontMetrics>
#include <QPrintDialog>

namespace ruvize {
namespace {

QString qtText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The list has an entry from here on, so index 0 is valid even if text is measured before a font
// is selected.
QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, std::string fileName)
    : printer_(std::move(printer)), fileName_(std::move(fileName))
{
    // Qt's default font until the listing chooses one.
    fonts_.push_back({PrintFont{}, QFont(), QFontMetrics(QFont(), printer_.get()), false, {}});
}

// The name given at construction wins over the printer's own. An empty result means there is no
// file, and the messages then speak of the printer.
std::string QtPrintDevice::outputFile() const
{
    return fileName_.empty() ? printer_->outputFileName().toStdString() : fileName_;
}

QtPrintDevice::~QtPrintDevice()
{
    if (painter_.isActive())
        abortDocument();
}

int QtPrintDevice::horizontalResolution() const
{
    return printer_->width();
}

int QtPrintDevice::verticalResolution() const
{
    return printer_->height();
}

double QtPrintDevice::horizontalSizeMillimetres() const
{
    return printer_->widthMM();
}

int QtPrintDevice::pixelsPerInchY() const
{
    return printer_->logicalDpiY();
}

void QtPrintDevice::selectFont(const PrintFont &font)
{
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].request == font) {
            // Without an active painter the choice is only remembered; startDocument sets it.
            if (i != current_ && painter_.isActive())
                painter_.setFont(fonts_[i].font);
            current_ = i;
            return;
        }
    }
    // The classic faces as the screen maps them: metric-compatible, so the listing keeps its
    // layout on every machine.
    const bool mono = font.family == "Courier New";
    QFont qtFont(mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    qtFont.setStyleHint(mono ? QFont::TypeWriter : QFont::SansSerif);
    qtFont.setFixedPitch(mono);
    qtFont.setBold(font.bold);
    qtFont.setItalic(font.italic);
    const int height = std::max(1, font.pixelHeight);
    qtFont.setPixelSize(height);
    if (font.heightKind == PrintFont::Height::Cell) {
        // A cell height: the letters are as large as the whole line cell allows.
        const int cell = QFontMetrics(qtFont, printer_.get()).height();
        // Shrinks the font in proportion, rounding down: for a requested cell of 20 whose font
        // measures 25, 20 * 20 / 25 gives 16 pixels.
        if (cell > height)
            qtFont.setPixelSize(std::max(1, height * height / cell));
    }
    // Stored under the font as requested, not as adjusted, so that the search above finds it next
    // time.
    fonts_.push_back({font, qtFont, QFontMetrics(qtFont, printer_.get()), false, {}});
    current_ = fonts_.size() - 1;
    if (painter_.isActive())
        painter_.setFont(qtFont);
}

int QtPrintDevice::textWidth(std::string_view text)
{
    return metrics().horizontalAdvance(qtText(text));
}

int QtPrintDevice::textHeight(std::string_view)
{
    return metrics().height();
}

void QtPrintDevice::drawText(int x, int y, std::string_view text)
{
    if (!painter_.isActive())
        return;
    LoadedFont &loaded = fonts_[current_];
    // The flag, not an empty fixedPitch, tells whether the lookup was made, so a font that cannot
    // be gathered is not looked up again for each text.
    if (!loaded.fixedPitchLookedAt) {
        // The painter's font is the one resolved for the printer, as its text is laid out.
        loaded.fixedPitch = FixedPitchText::forFont(painter_.font());
        loaded.fixedPitchLookedAt = true;
    }
    // The caller's y is the top of the line, while Qt draws from the base line: y = 100 with an
    // ascent of 12 gives 112.
    const QPointF origin(x, y + loaded.metrics.ascent());
    if (loaded.fixedPitch && loaded.fixedPitch->add(origin, text))
        return;
    // This text is drawn at once, so text gathered earlier has to go out before it to keep the
    // order of the calls.
    drawGatheredText();
    painter_.drawText(origin, qtText(text));
}

// Goes through the whole list, since text may be waiting in a font other than the current one.
void QtPrintDevice::drawGatheredText()
{
    for (LoadedFont &loaded : fonts_) {
        if (loaded.fixedPitch)
            loaded.fixedPitch->flush(painter_);
    }
}

bool QtPrintDevice::fail(const std::string &what)
{
    error_ = what;
    return false;
}

bool QtPrintDevice::startDocument(const std::string &name)
{
    printer_->setDocName(QString::fromStdString(name));
    // Held from before painting begins; a failed start releases it again below.
    retainedHeap_.emplace();
    if (!painter_.begin(printer_.get())) {
        retainedHeap_.reset();
        const std::string file = outputFile();
        return fail(file.empty() ? "the printer could not be started"
                                 : "the file " + file + " cannot be written");
    }
    // Beginning to paint resets the painter's settings, so a font selected before the start has to
    // be set here.
    painter_.setFont(fonts_[current_].font);
    return true;
}

bool QtPrintDevice::newPage()
{
    // The gathered text belongs to the page being left; flushed after the change it would land on
    // the next one.
    drawGatheredText();
    if (!printer_->newPage())
        return fail("the printer refused a new page");
    return true;
}

bool QtPrintDevice::endDocument()
{
    // The painter cannot draw once it has ended, so the last page's text goes out first.
    drawGatheredText();
    const bool ended = painter_.end();
    retainedHeap_.reset();
    // The printer's state is checked as well, since the painter may end normally although the
    // output failed.
    if (!ended || printer_->printerState() == QPrinter::Error)
        return fail(outputFile().empty()
                        ? "the printer reported an error"
                        : "the file " + outputFile() + " could not be written completely");
    return true;
}

void QtPrintDevice::abortDocument()
{
    // Dropped without drawing, so that no text of this document turns up in a later one.
    for (LoadedFont &loaded : fonts_) {
        if (loaded.fixedPitch)
            loaded.fixedPitch->discard();
    }
    // Comes before the painter's end, which would otherwise finish the job as a complete one.
    printer_->abort();
    if (painter_.isActive())
        painter_.end();
    retainedHeap_.reset();
}

// Returns null when the dialog is cancelled; otherwise the new device owns the printer the dialog
// has set up.
std::unique_ptr<PrintDevice> QtPrinterDialog::choosePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), owner_);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, 9999);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

std::unique_ptr<QPrinter> pdfPrinter(const std::string &path, QPageSize::PageSizeId paper)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set explicitly, so the output is PDF even if the path lacks that suffix.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setPageSize(QPageSize(paper));
    return printer;
}

} // namespace ruvize
