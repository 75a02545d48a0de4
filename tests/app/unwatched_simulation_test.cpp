#include "app/command_line_run.h"
#include "app/offscreen_application.h"
#include "app/unwatched_simulation.h"
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "qt/raster_window_host.h"
#include "settings/settings.h"
#include "ui/canvas/program_canvas_model.h"
#include "ui/shell/window_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ruvize {
namespace {

struct Picture {
    RunOutcome outcome;
    std::vector<Pixel> pixels;
    int width = 0;
};

// A program of the command-line tests run into an off-screen simulation window of the
// render verb's default size, and what the window then shows with its status panel.
Picture render(const std::string &file, ViewKind kind,
               const std::optional<CallQueueCapacity> &drawingThread)
{
    // Text needs Qt's font engine, started once for the whole suite.
    static const OffscreenApplication qt;
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "cli" / file;
    RecordedMessages reader;
    NcProgram document(reader);
    EXPECT_TRUE(document.openProgramFile(path.string(), file)) << reader.joined();
    const Settings settings;
    ProgramCanvasModel model(document, {});
    RasterWindowHost host(800, 600);
    RasterWindowHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
    SimulationWindow window(host, panelHost, kind, model, settings);
    const DocumentProgram program(document);
    Picture picture;
    picture.outcome = simulateUnwatched(program, settings, window, drawingThread);
    const Raster shown = windowPicture(window);
    picture.width = shown.width();
    picture.pixels.assign(shown.data(), shown.data() + shown.width() * shown.height());
    return picture;
}

struct PictureCase {
    const char *file;
    ViewKind kind;
    const char *ending;
    // The test's name in the report (the bytes of the case would include its padding).
    friend void PrintTo(const PictureCase &c, std::ostream *out)
    {
        *out << c.file << " view " << static_cast<int>(c.kind);
    }
};

class UnwatchedSimulation : public ::testing::TestWithParam<PictureCase> {};

// Drawn on a thread of its own, the picture is the one drawn on the run's thread to the pixel,
// and the run ends the same: with the default queue, and with one so small that a batch holds
// one or two calls and the run waits for room at nearly every call.
TEST_P(UnwatchedSimulation, DrawingThreadGivesThePictureOfTheDirectRun)
{
    const PictureCase &c = GetParam();
    const Picture direct = render(c.file, c.kind, std::nullopt);
    ASSERT_EQ(direct.outcome.message, c.ending);
    // The path was drawn: some pixels are the rapids' red or the feeds' green.
    EXPECT_TRUE(std::any_of(direct.pixels.begin(), direct.pixels.end(), [](Pixel pixel) {
        return pixel == pixelOf(255, 0, 0) || pixel == pixelOf(0, 255, 0);
    }));
    for (const CallQueueCapacity capacity : {CallQueueCapacity{}, CallQueueCapacity{90, 2}}) {
        SCOPED_TRACE(std::to_string(capacity.bytesPerBatch) + " x " +
                     std::to_string(capacity.batches));
        const Picture threaded = render(c.file, c.kind, capacity);
        EXPECT_EQ(threaded.outcome.message, direct.outcome.message);
        EXPECT_EQ(threaded.outcome.line, direct.outcome.line);
        ASSERT_EQ(threaded.width, direct.width);
        EXPECT_TRUE(threaded.pixels == direct.pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, UnwatchedSimulation,
    ::testing::Values(PictureCase{"render_arcs.ncm", ViewKind::Top, "M30 END OF PROGRAM"},
                      PictureCase{"render_drawing.ncm", ViewKind::Isometric, "M30 END OF PROGRAM"},
                      PictureCase{"outputs_bench.ncm", ViewKind::Parallel, "M02 PROGRAM END"},
                      // Ended by a fault, the outline left where the run stopped.
                      PictureCase{"check_limit.ncm", ViewKind::Top,
                                  "Maximum X soft limit (X+) reached"}));

} // namespace
} // namespace ruvize
