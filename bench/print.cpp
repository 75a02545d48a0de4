// Printing a large program's listing to a PDF file, as `ruvize print` does.
#include "document/line_layout.h"
#include "document/nc_program.h"
#include "platform/console_platform.h"
#include "print/program_listing.h"
#include "qt/qt_print_device.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

using namespace ruvize;

void BM_PrintListingToPdf(benchmark::State &state)
{
    ConsoleMessageBoxes messages(std::cerr);
    NcProgram program(messages);
    const int lines = static_cast<int>(state.range(0));
    for (int i = 1; i <= lines; ++i) {
        // For example, i = 100 gives "N1000 G01 X3.25 Y-7.5 F120", as 100 % 97 is 3 and 100 % 31
        // is 7.
        std::string line = "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 97) +
                           ".25 Y-" + std::to_string(i % 31) + ".5 F120";
        formatLine(line);
        program.appendLine(line);
    }
    // Each iteration and each size prints to this one path.
    const std::string path =
        (std::filesystem::temp_directory_path() / "ruvize-bench-listing.pdf").string();
    for (auto _ : state) {
        // Made inside the loop, so setting up and closing the PDF counts as printing time.
        PdfFileEnvironment environment(path, QPageSize::A4);
        PrintJob job(environment);
        if (!job.begin(listingDocumentName(program)) ||
            printListing(job, program).kind != PrintOutcome::Kind::Printed) {
            // Leaves the loop but not the function, so the file is still removed below.
            state.SkipWithError("the listing was not printed");
            break;
        }
    }
    // The lines of one iteration, scaled by the number of iterations: 10,000 lines in half a
    // second show as 20,000.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PrintListingToPdf)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application, which picks its platform when constructed; the 0 keeps a
    // value already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
