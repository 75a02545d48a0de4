// The operator's large actions in the windowed program, offscreen, with the 1,000,000-line
// benchmark program and the 100,000-entity benchmark drawing (175,000 entities once imported):
// each case is the main thread's time for the action and the repaint it causes.
#include "app/program_shell.h"
#include "document/dxf_import.h"
#include "drawing_generator.h"
#include "offscreen_benchmark_main.h"
#include "platform/console_platform.h"
#include "program_generator.h"
#include "ui/canvas/simulation_window.h"
#include "ui/editor/editor_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace ruvize;

constexpr int kDrawingEntities = 100000;
constexpr std::size_t kProgramLines = 1000000;

struct Shell {
    Shell() : messages(shown), shell(&messages)
    {
        shell.start();
        shell.window().resize(1024, 768);
        shell.openSimulation(ViewKind::Top);
        QApplication::processEvents();
    }
    NcProgram &program() { return shell.program(); }
    EditorWindow &editor() { return *shell.application().editor(); }
    SimulationWindow &canvas() { return *shell.application().simulation(); }

    std::ostringstream shown;
    ConsoleMessageBoxes messages;
    ProgramShell shell;
};

// Made by the first case that needs it; it goes before the application does.
std::unique_ptr<Shell> &theShell()
{
    static std::unique_ptr<Shell> one;
    return one;
}

Shell &shell()
{
    if (!theShell())
        theShell() = std::make_unique<Shell>();
    return *theShell();
}

const std::string &drawing()
{
    static const std::string text = bench::largeDrawing(kDrawingEntities);
    return text;
}

void newWithDrawing(Shell &s)
{
    s.program().reset();
    importDxf(s.program(), drawing(), DxfUnits::Millimetres);
    QApplication::processEvents();
}

void BM_ImportTheDrawing(benchmark::State &state)
{
    Shell &s = shell();
    // Made before the clock runs: the first import would otherwise carry its writing.
    const std::string &text = drawing();
    for (auto _ : state) {
        state.PauseTiming();
        s.program().reset();
        QApplication::processEvents();
        state.ResumeTiming();
        importDxf(s.program(), text, DxfUnits::Millimetres);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ImportTheDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RepaintTheDrawing(benchmark::State &state)
{
    Shell &s = shell();
    newWithDrawing(s);
    for (auto _ : state) {
        s.canvas().refresh();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RepaintTheDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

// One Undo press after the import, and what it takes back.
void BM_UndoTheImport(benchmark::State &state)
{
    Shell &s = shell();
    for (auto _ : state) {
        state.PauseTiming();
        newWithDrawing(s);
        state.ResumeTiming();
        s.program().undo();
        QApplication::processEvents();
    }
    state.counters["entities_left"] = s.program().nextEntity(0) ? 1 : 0;
}
BENCHMARK(BM_UndoTheImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void openProgram(Shell &s)
{
    static const std::string path = bench::programFile(kProgramLines);
    if (!s.program().openProgramFile(path, "benchmark.ncm"))
        std::abort();
    QApplication::processEvents();
}

void deleteAll(Shell &s)
{
    s.editor().selectAll();
    KeyPress del;
    del.key = Key::Delete;
    s.editor().keyDown(del);
    QApplication::processEvents();
}

void BM_SelectAllAndDelete(benchmark::State &state)
{
    Shell &s = shell();
    for (auto _ : state) {
        state.PauseTiming();
        openProgram(s);
        state.ResumeTiming();
        deleteAll(s);
    }
}
BENCHMARK(BM_SelectAllAndDelete)->Unit(benchmark::kMillisecond)->Iterations(3);

// File > New with the 1,000,000-line program open and unchanged: the window empties.
void BM_NewAfterTheProgram(benchmark::State &state)
{
    Shell &s = shell();
    for (auto _ : state) {
        state.PauseTiming();
        openProgram(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state.ResumeTiming();
        s.program().reset();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_NewAfterTheProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

// One Undo press after Select all + Delete, and how many lines it gives back. The operator's
// press comes a moment after the delete (pause: milliseconds), by when the lines it removed are
// freed; pressed at once, the Undo waits for what is left of that.
void BM_UndoTheDelete(benchmark::State &state)
{
    Shell &s = shell();
    for (auto _ : state) {
        state.PauseTiming();
        openProgram(s);
        deleteAll(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        state.ResumeTiming();
        s.program().undo();
        QApplication::processEvents();
    }
    state.counters["lines_back"] = s.program().lineCount();
}
BENCHMARK(BM_UndoTheDelete)
    ->ArgName("pause")
    ->Arg(500)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return ruvize::runOffscreenBenchmarks(argc, argv, [] { theShell().reset(); });
}
