#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ruvize {

// A font of a printed page. The height is in device pixels; a character height measures the
// letters alone (what a point size gives), a cell height the whole line cell.
struct PrintFont {
    enum class Height { Character, Cell };

    std::string family; // "Arial" or "Courier New"
    int pixelHeight = 0;
    Height heightKind = Height::Character;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const PrintFont &, const PrintFont &) = default;
};

// The drawing context of a printer, or of a file that stands in for one, for one document.
// Coordinates are device pixels from the top left corner of the printable area. Operations
// that talk to the printing system report failure with false; error() then says why.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // The printable area: its size in pixels, its width in millimetres, and the vertical
    // resolution that turns point sizes into pixels.
    virtual int horizontalResolution() const = 0;
    virtual int verticalResolution() const = 0;
    virtual double horizontalSizeMillimetres() const = 0;
    virtual int pixelsPerInchY() const = 0;

    virtual void selectFont(const PrintFont &font) = 0;
    virtual int textWidth(std::string_view text) = 0;
    // Height of the cell of a text in the selected font.
    virtual int textHeight(std::string_view text) = 0;
    // Text with its cell's top left corner at (x, y).
    virtual void drawText(int x, int y, std::string_view text) = 0;

    // The document is spooled under name; it starts on its first page.
    [[nodiscard]] virtual bool startDocument(const std::string &name) = 0;
    [[nodiscard]] virtual bool newPage() = 0;
    [[nodiscard]] virtual bool endDocument() = 0;
    // Drops the document: nothing of it is printed.
    virtual void abortDocument() = 0;
    virtual std::string error() const = 0;
};

// The system print dialog.
class PrinterDialog {
public:
    virtual ~PrinterDialog() = default;
    // The chosen printer, or a PDF file where the operator chose printing to a file; none
    // when the dialog was not confirmed.
    virtual std::unique_ptr<PrintDevice> choosePrinter() = 0;
};

} // namespace ruvize
