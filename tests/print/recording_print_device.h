#pragma once

#include "print/print_job.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ruvize::testing {

// A printer that records what is drawn: 10 pixels per millimetre on a page of 2100 x 2970
// pixels unless told otherwise. Text is 1 pixel wide per character for every pixel of height
// halved, and its cell is the height of the font plus a fifth for character heights.
class RecordingPrintDevice final : public PrintDevice {
public:
    struct Text {
        int page = 0;
        int x = 0;
        int y = 0;
        std::string text;
        PrintFont font;
    };
    struct Log {
        std::vector<Text> texts;
        std::string documentName;
        int pages = 0;
        bool ended = false;
        bool aborted = false;
    };

    RecordingPrintDevice(Log &log, int width = 2100, int height = 2970)
        : log_(log), width_(width), height_(height)
    {
    }

    int horizontalResolution() const override { return width_; }
    int verticalResolution() const override { return height_; }
    double horizontalSizeMillimetres() const override { return width_ / 10.0; }
    int pixelsPerInchY() const override { return 254; }

    void selectFont(const PrintFont &font) override { font_ = font; }
    int textWidth(std::string_view text) override
    {
        return static_cast<int>(text.size()) * (font_.pixelHeight / 2);
    }
    int textHeight(std::string_view) override
    {
        return font_.heightKind == PrintFont::Height::Character
                   ? font_.pixelHeight + font_.pixelHeight / 5
                   : font_.pixelHeight;
    }
    void drawText(int x, int y, std::string_view text) override
    {
        log_.texts.push_back({log_.pages, x, y, std::string(text), font_});
    }

    bool startDocument(const std::string &name) override
    {
        log_.documentName = name;
        log_.pages = 1;
        return !failStart;
    }
    bool newPage() override
    {
        if (failAtPage != 0 && log_.pages == failAtPage)
            return false;
        ++log_.pages;
        return true;
    }
    bool endDocument() override
    {
        log_.ended = true;
        return true;
    }
    void abortDocument() override { log_.aborted = true; }
    std::string error() const override { return "the printer went away"; }

    bool failStart = false;
    int failAtPage = 0; // the page whose end fails; 0 for none

private:
    Log &log_;
    int width_;
    int height_;
    PrintFont font_;
};

// Hands out one recording printer, or none as a print dialog the operator cancelled does;
// dispatching input runs a script.
class ScriptedPrintEnvironment final : public PrintEnvironment {
public:
    std::unique_ptr<PrintDevice> choosePrinter() override { return std::move(printer); }
    void openCancelDialog(std::function<void()> cancel) override
    {
        cancel_ = std::move(cancel);
        cancelDialogShown = true;
    }
    void closeCancelDialog() override
    {
        cancel_ = nullptr;
        cancelDialogShown = false;
    }
    void dispatchPendingInput() override
    {
        ++dispatches;
        if (dispatches == pressCancelAtDispatch && cancel_)
            cancel_();
    }

    std::unique_ptr<PrintDevice> printer;
    bool cancelDialogShown = false;
    int dispatches = 0;
    int pressCancelAtDispatch = 0;

private:
    std::function<void()> cancel_;
};

} // namespace ruvize::testing
