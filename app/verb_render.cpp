// `ruvize render [--gcode] FILE -o OUT.png [--view top|iso|parallel] [--size WxH]`: runs the
// program in simulation into an off-screen simulation window and writes what the window then
// shows (stock, triad, gauge, CAD drawing, the path in red and green, the status panel) as a
// PNG. With --stock [--resolution MM] the picture is the cut part instead, the places of its
// warnings marked. Prints FILE:LINE: MESSAGE of the block that ended the run, as `check` does.
#include "app/command_line_run.h"
#include "app/offscreen_application.h"
#include "app/part_run.h"
#include "app/program_check.h"
#include "app/unwatched_simulation.h"
#include "app/verb_options.h"
#include "app/verbs.h"
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "interpreter/text_program.h"
#include "platform/png_writer.h"
#include "platform/replacement_file.h"
#include "qt/raster_window_host.h"
#include "stock/part_picture.h"
#include "ui/canvas/program_canvas_model.h"
#include "ui/canvas/simulation_window.h"
#include "ui/shell/document_views.h"
#include "ui/shell/system_colours.h"
#include "ui/shell/window_picture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace ruvize {
namespace {

constexpr std::string_view kName = "render";
constexpr std::string_view kUsage =
    "[--gcode] FILE -o OUT.png [--view top|iso|parallel] [--size WxH] [--max-blocks N] "
    "[--stock [--resolution MM]]";
// The usage as a refusal shows it, in two lines.
constexpr const char *kUsageLines =
    "Usage: ruvize render [--gcode] FILE -o OUT.png [--view top|iso|parallel] [--size WxH]\n"
    "       [--max-blocks N] [--stock [--resolution MM]]\n";
// Large enough for any screen, small enough that a typing error cannot exhaust the memory.
constexpr int kMaximumSide = 8192;

struct RenderOptions {
    bool gcode = false;
    bool stock = false;
    std::string file;
    std::string output;
    ViewKind view = ViewKind::Top;
    int width = 800;
    int height = 600;
};

bool takeView(const std::string &text, ViewKind &view)
{
    if (text == "top")
        view = ViewKind::Top;
    else if (text == "iso")
        view = ViewKind::Isometric;
    else if (text == "parallel")
        view = ViewKind::Parallel;
    else
        return false;
    return true;
}

// "WxH", each side a whole number of pixels from 1 to kMaximumSide.
bool takeSize(const std::string &text, RenderOptions &options)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto width = wholeNumberIn(std::string_view(text).substr(0, x), 1, kMaximumSide);
    const auto height = wholeNumberIn(std::string_view(text).substr(x + 1), 1, kMaximumSide);
    if (!width || !height)
        return false;
    options.width = static_cast<int>(*width);
    options.height = static_cast<int>(*height);
    return true;
}

// The options, the block budget into the settings and the resolution of the cut part; none
// when the arguments are wrong.
std::optional<RenderOptions> parseOptions(const std::vector<std::string> &arguments,
                                          Settings &settings, std::optional<double> &resolution)
{
    RenderOptions options;
    const auto files = parseVerbArguments(
        arguments,
        {{flagOption("--gcode", options.gcode), flagOption("--stock", options.stock),
          requiredOption(pathOption("-o", options.output)),
          valueOption("--view",
                      [&options](const std::string &text) { return takeView(text, options.view); }),
          valueOption("--size",
                      [&options](const std::string &text) { return takeSize(text, options); }),
          blockBudgetOption(settings), resolutionOption(resolution)},
         1,
         1});
    // The resolution is that of the cut part.
    if (!files || (resolution && !options.stock))
        return std::nullopt;
    options.file = files->front();
    return options;
}

// Encoded in memory, then put in place as a whole: a full disk leaves the old picture, never a
// truncated one, and a link planted at the name is replaced, not written through.
bool writePng(const Raster &picture, const std::string &path)
{
    const std::optional<std::vector<std::uint8_t>> png = encodePng(picture);
    if (!png)
        return false;
    ReplacementFile target(path);
    return target.file() &&
           std::fwrite(png->data(), 1, png->size(), target.file()) == png->size() &&
           target.commit();
}

PartProjection partProjection(ViewKind view)
{
    switch (view) {
    case ViewKind::Top:
        return PartProjection::top();
    case ViewKind::Isometric:
        return PartProjection::isometric();
    case ViewKind::Parallel:
        return PartProjection::parallel();
    }
    return PartProjection::top();
}

// The cut part alone, fitted to the picture on the window's background.
int renderStock(const RenderOptions &options, std::optional<double> resolution,
                const Settings &settings)
{
    const PartRun part = runPart(options.file, options.gcode, resolution, settings);
    if (!part.stock) {
        std::cout << options.file << ":0: " << part.refusal << std::endl;
        return 2;
    }
    std::cout << options.file << ':' << part.endLine() << ": " << part.outcome.message << std::endl;
    // The simulation window's background: colour index 2 of the colour set.
    Raster picture(options.width, options.height, pixelOf(settings.colourOf(2)));
    PartProjection projection = partProjection(options.view);
    projection.fit(part.stock->map(), options.width, options.height);
    std::vector<PartMark> marks;
    for (const CutWarning &warning : part.stock->warnings().list())
        marks.push_back({warning.x, warning.y});
    drawPart(part.stock->map(), projection, picture, marks);
    if (!writePng(picture, options.output)) {
        std::cerr << "ruvize render: the picture could not be written to \"" << options.output
                  << "\"\n";
        return 2;
    }
    return part.outcome.programEnd ? 0 : 1;
}

int runRender(const std::vector<std::string> &arguments)
{
    // The settings of the directory the verb runs in; the picture is in the Windows colours.
    Settings settings;
    std::optional<double> resolution;
    const std::optional<RenderOptions> options = parseOptions(arguments, settings, resolution);
    if (!options) {
        std::cerr << kUsageLines;
        return kUsageStatus;
    }
    const OffscreenApplication qt;
    if (options->stock)
        return renderStock(*options, resolution, settings);

    RecordedMessages reader;
    NcProgram document(reader);
    std::optional<TextProgram> lines;
    if (options->gcode) {
        lines.emplace();
        if (!lines->read(options->file)) {
            std::cout << options->file << ":0: The file '" << options->file
                      << "' could not be opened." << std::endl;
            return 2;
        }
    } else if (!document.openProgramFile(
                   options->file, std::filesystem::path(options->file).filename().string())) {
        std::cout << options->file << ":0: " << reader.joined() << std::endl;
        return 2;
    }

    ProgramCanvasModel model(document, {});
    RasterWindowHost host(options->width, options->height);
    RasterWindowHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
    SimulationWindow window(host, panelHost, options->view, model, settings);
    DocumentViews views;
    views.windows().canvas = &window;
    views.windows().statusPanel = &window.statusPanel();
    document.addObserver(views);
    const DocumentProgram documentProgram(document);
    const ProgramAccess &program =
        lines ? static_cast<const ProgramAccess &>(*lines) : documentProgram;
    CheckedProgram checked;
    checked.readable = true;
    // The picture is drawn on a thread of its own while the program is read and checked.
    checked.outcome = simulateUnwatched(program, settings, window, CallQueueCapacity{});
    document.removeObserver(views);

    std::cout << options->file << ':' << checked.endLine() << ": " << checked.outcome.message
              << std::endl;
    if (!writePng(windowPicture(window), options->output)) {
        std::cerr << "ruvize render: the picture could not be written to \"" << options->output
                  << "\"\n";
        return 2;
    }
    return checked.status();
}

} // namespace

Verb renderVerb()
{
    return {kName, kUsage,
            "run the program in simulation off screen and write the simulation window (or with "
            "--stock the cut part) as a PNG",
            runRender};
}

} // namespace ruvize
