#pragma once

#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "ui/shell/window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ruvize::testing {

// A canvas that is a plain pixel buffer. Text has no glyphs: each character is a cell of
// charWidth x textHeight pixels whose top left pixel is set to the text colour, and every
// call is recorded, so tests can check what was written where without a font engine.
class FakeCanvas final : public Canvas {
public:
    struct Text {
        int x;
        int y;
        std::string text;
        Pixel colour;
        std::optional<Pixel> background;
    };

    FakeCanvas(int width, int height, int charWidth = 8, int textHeight = 16)
        : raster_(width, height), charWidth_(charWidth), textHeight_(textHeight)
    {
    }

    Raster &raster() override { return raster_; }
    void selectFont(const FontRequest &font) override { font_ = font; }
    int textWidth(std::string_view text) override
    {
        return static_cast<int>(text.size()) * charWidth_;
    }
    int textHeight() override { return textHeight_; }
    void drawText(int x, int y, std::string_view text, Pixel colour) override
    {
        texts.push_back({x, y, std::string(text), colour, std::nullopt});
        mark(x, y, text, colour);
    }
    void drawText(int x, int y, std::string_view text, Pixel colour, Pixel background) override
    {
        texts.push_back({x, y, std::string(text), colour, background});
        fillRect({x, y, x + textWidth(text), y + textHeight_}, background);
        mark(x, y, text, colour);
    }
    void flush() override
    {
        ++flushes;
        showPending_ = true;
    }

    const FontRequest &font() const { return font_; }

    // The platform paints at its next turn of the event loop (a dialog's, say): the screen then
    // shows the picture if a flush asked for it since the last paint. True when the screen
    // shows everything drawn so far.
    bool screenIsCurrent()
    {
        if (showPending_) {
            shown_ = raster_;
            showPending_ = false;
        }
        return std::equal(
            shown_.data(),
            shown_.data() + static_cast<std::size_t>(shown_.width()) * shown_.height(),
            raster_.data(),
            raster_.data() + static_cast<std::size_t>(raster_.width()) * raster_.height());
    }

    std::vector<Text> texts;
    int flushes = 0;

private:
    void mark(int x, int y, std::string_view text, Pixel colour)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != ' ')
                raster_.plot(x + static_cast<int>(i) * charWidth_, y, colour, RasterOp::Copy);
    }

    Raster raster_;
    Raster shown_{raster_};
    bool showPending_ = false;
    int charWidth_;
    int textHeight_;
    FontRequest font_;
};

// A window host over a fake canvas that records what the window asked of its platform window.
class FakeWindowHost : public WindowHost {
public:
    FakeWindowHost(int width, int height, int charWidth = 8, int textHeight = 16)
        : canvas_(width, height, charWidth, textHeight)
    {
    }
    Canvas &canvas() override { return canvas_; }
    FakeCanvas &fake() { return canvas_; }
    void setCaption(const std::string &text) override { caption = text; }
    void captureMouse() override { captured = true; }
    void releaseMouse() override { captured = false; }
    bool holdsMouseCapture() const override { return !captureTaken; }
    void setScrollPosition(int position) override { scrollPosition = position; }

    std::string caption;
    bool captured = false;
    // Something else took the mouse while the window held it.
    bool captureTaken = false;
    int scrollPosition = -1;

private:
    FakeCanvas canvas_;
};

// A clipboard held in memory; unavailable() makes it behave as a clipboard that cannot be
// opened.
class FakeClipboard final : public Clipboard {
public:
    std::optional<std::string> text() override { return available ? content : std::nullopt; }
    bool setText(const std::string &text) override
    {
        if (!available)
            return false;
        content = text;
        return true;
    }
    std::optional<std::string> content;
    bool available = true;
};

} // namespace ruvize::testing
