// The PNG that `ruvize render` writes of the benchmark program's 800 x 600 window picture:
// the program's own encoder against Qt's (libpng's adaptive filters, zlib's default level),
// side by side in one process. The sizes of both files are reported as counters.
#include "app/unwatched_simulation.h"
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "offscreen_benchmark_main.h"
#include "platform/console_platform.h"
#include "platform/png_writer.h"
#include "program_generator.h"
#include "qt/raster_window_host.h"
#include "settings/settings.h"
#include "ui/canvas/program_canvas_model.h"
#include "ui/shell/window_picture.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include <iostream>
#include <optional>

namespace {

using namespace ruvize;

// The window after a run of the 100,000-line benchmark program, drawn once.
const Raster &benchmarkPicture()
{
    // Built on the first call only and then kept, so both encoders get the very same pixels.
    static const Raster picture = [] {
        ConsoleMessageBoxes messages(std::cerr);
        NcProgram document(messages);
        // An empty picture returned here would be kept too: the opening is not tried again.
        if (!document.openProgramFile(bench::programFile(100000), "benchmark.ncm"))
            return Raster(0, 0);
        const Settings settings;
        ProgramCanvasModel model(document, {});
        const DocumentProgram program(document);
        RasterWindowHost host(800, 600);
        RasterWindowHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
        SimulationWindow window(host, panelHost, ViewKind::Top, model, settings);
        simulateUnwatched(program, settings, window, std::nullopt);
        // The picture has to leave by value, since the window and its hosts end with this lambda.
        return windowPicture(window);
    }();
    return picture;
}

void BM_PngOwnEncoder(benchmark::State &state)
{
    // Fetched ahead of the loop, so that the simulation run behind the first call is not timed.
    const Raster &picture = benchmarkPicture();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::optional<std::vector<std::uint8_t>> png = encodePng(picture);
        if (!png) {
            state.SkipWithError("the picture could not be encoded");
            // Leaves before the counter is set, so a failed case reports no size.
            return;
        }
        size = png->size();
        // Keeps the compiler from dropping an encoding whose bytes nobody reads.
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngOwnEncoder)->Unit(benchmark::kMillisecond);

void BM_PngQtEncoder(benchmark::State &state)
{
    const Raster &picture = benchmarkPicture();
    // QImage takes no copy of these pixels; they stay valid because the picture is static. The row
    // length is given in bytes, width times the size of a Pixel, so that rows are found without
    // assuming any padding.
    const QImage image(reinterpret_cast<const uchar *>(picture.data()), picture.width(),
                       picture.height(), picture.width() * static_cast<qsizetype>(sizeof(Pixel)),
                       QImage::Format_RGB32);
    qsizetype size = 0;
    for (auto _ : state) {
        // A new array each time: its growth is timed, as the vector's is in the other case.
        QByteArray png;
        QBuffer buffer(&png);
        // No quality is passed, which leaves the compression at Qt's default.
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            state.SkipWithError("Qt could not encode the picture");
            return;
        }
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngQtEncoder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Nothing to hand over for the end: the window was gone once its picture was taken.
    return ruvize::runOffscreenBenchmarks(argc, argv);
}
