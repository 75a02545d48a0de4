// The G-code editor on a program of a million lines: a keystroke redraws one line, and a full
// repaint draws only the lines in view, so neither may grow with the program.
#include "document/line_layout.h"
#include "document/nc_program.h"
#include "document/program_editor_document.h"
#include "platform/console_platform.h"
#include "ui/editor/editor_window.h"
#include "ui/editor/program_search.h"
#include "ui/shell/document_views.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace ruvize;

constexpr int kLines = 1000000;

// A drawing context without a font engine: every character cell of 9 x 17 pixels gets its
// pixels written, which costs about what a glyph does.
class PlainCanvas final : public Canvas {
public:
    PlainCanvas(int width, int height) : raster_(width, height) {}
    Raster &raster() override { return raster_; }
    void selectFont(const FontRequest &) override {}
    int textWidth(std::string_view text) override { return static_cast<int>(text.size()) * 9; }
    int textHeight() override { return 17; }
    void drawText(int x, int y, std::string_view text, Pixel colour) override
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != ' ')
                raster_.fillRect(x + static_cast<int>(i) * 9 + 2, y + 3,
                                 x + static_cast<int>(i) * 9 + 7, y + 14, colour);
    }
    void drawText(int x, int y, std::string_view text, Pixel colour, Pixel background) override
    {
        fillRect({x, y, x + textWidth(text), y + 17}, background);
        drawText(x, y, text, colour);
    }
    void flush() override {}

private:
    Raster raster_;
};

class Host final : public WindowHost {
public:
    Host() : canvas_(1200, 400) {}
    Canvas &canvas() override { return canvas_; }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}

private:
    PlainCanvas canvas_;
};

class NoClipboard final : public Clipboard {
public:
    std::optional<std::string> text() override { return std::nullopt; }
    bool setText(const std::string &) override { return true; }
};

// One program of a million lines for all cases, with an editor over it.
struct Fixture {
    Fixture() : messages(std::cerr), program(messages), lines(program)
    {
        for (int i = 0; i < kLines; ++i) {
            std::string text = "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 97) +
                               ".25 Y-" + std::to_string(i % 31) + ".5 F120";
            formatLine(text);
            program.appendLine(std::move(text));
        }
        editor = std::make_unique<EditorWindow>(host, lines, clipboard);
        views.windows().editor = editor.get();
        program.addObserver(views);
        editor->moveCaretToLine(kLines / 2);
        editor->refresh();
    }
    ConsoleMessageBoxes messages;
    NcProgram program;
    ProgramEditorDocument lines;
    Host host;
    NoClipboard clipboard;
    std::unique_ptr<EditorWindow> editor;
    DocumentViews views;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

KeyPress keyOf(Key key, char ch = 0)
{
    KeyPress press;
    press.key = key;
    press.character = ch;
    return press;
}

// Typing a character in the middle of the program and taking it back with Backspace.
void BM_KeystrokeInAMillionLines(benchmark::State &state)
{
    Fixture &f = fixture();
    f.editor->setCaret(kLines / 2, 8);
    for (auto _ : state) {
        f.editor->keyDown(keyOf(Key::Character, 'X'));
        f.editor->keyDown(keyOf(Key::Backspace));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeInAMillionLines);

// Enter splits a line, Backspace joins it again: each moves half a million lines in the table.
void BM_SplitAndJoinInAMillionLines(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.editor->setCaret(kLines / 2, 8);
        f.editor->keyDown(keyOf(Key::Enter));
        f.editor->keyDown(keyOf(Key::Backspace));
    }
}
BENCHMARK(BM_SplitAndJoinInAMillionLines)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintInAMillionLines(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.editor->refresh();
}
BENCHMARK(BM_FullRepaintInAMillionLines)->Unit(benchmark::kMicrosecond);

void BM_PageDownInAMillionLines(benchmark::State &state)
{
    Fixture &f = fixture();
    f.editor->setCaret(0, 0);
    for (auto _ : state)
        f.editor->keyDown(keyOf(Key::PageDown));
}
BENCHMARK(BM_PageDownInAMillionLines)->Unit(benchmark::kMicrosecond);

// Select all + Delete of the whole program, and the one Undo that gives it back.
void BM_DeleteAllAndUndoInAMillionLines(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.editor->selectAll();
        f.editor->keyDown(keyOf(Key::Delete));
        f.program.undo();
    }
    if (f.program.lineCount() != kLines)
        state.SkipWithError("Undo did not give back every line");
}
BENCHMARK(BM_DeleteAllAndUndoInAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Edit > Find of a word the program does not hold: every line searched, round to the caret.
void BM_FindThroughAMillionLines(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(findInLines(f.lines, "M30", {kLines / 2, 0}));
}
BENCHMARK(BM_FindThroughAMillionLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
