// `ruvize render [--gcode] FILE -o OUT.png [--view top|iso|parallel] [--size WxH]`: runs the
// program in simulation into an off-screen simulation window and writes what the window then
// shows (stock, triad, gauge, CAD drawing, the path in red and green, the status panel) as a
// PNG. With --stock [--resolution MM] the picture is the cut part instead, the places of its
// warnings marked. Prints FILE:LINE: MESSAGE of the block that ended the run, as `check` does.
#include "app/command_line_run.h"
#include "app/offscreen_application.h"
#include "app/part_run.h"
#include "app/program_check.h"
#include "app/verbs.h"
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "interpreter/run_session.h"
#include "interpreter/text_program.h"
#include "machine/machine.h"
#include "platform/console_platform.h"
#include "platform/replacement_file.h"
#include "qt/qt_canvas.h"
#include "stock/part_picture.h"
#include "ui/deferred_outline_view.h"
#include "ui/program_canvas_model.h"
#include "ui/simulation_animator.h"
#include "ui/simulation_window.h"
#include "ui/system_colours.h"
#include "ui/window_picture.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace ruvize {
namespace {

constexpr const char *kUsage =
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

std::optional<int> sideOf(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 ||
        value > kMaximumSide)
        return std::nullopt;
    return value;
}

std::optional<RenderOptions> parseOptions(const std::vector<std::string> &arguments)
{
    RenderOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--gcode") {
            options.gcode = true;
        } else if (argument == "--stock") {
            options.stock = true;
        } else if (argument == "-o" && hasValue) {
            options.output = arguments[++i];
        } else if (argument == "--view" && hasValue) {
            const std::string &view = arguments[++i];
            if (view == "top")
                options.view = ViewKind::Top;
            else if (view == "iso")
                options.view = ViewKind::Isometric;
            else if (view == "parallel")
                options.view = ViewKind::Parallel;
            else
                return std::nullopt;
        } else if (argument == "--size" && hasValue) {
            const std::string &size = arguments[++i];
            const std::size_t x = size.find('x');
            if (x == std::string::npos)
                return std::nullopt;
            const auto width = sideOf(std::string_view(size).substr(0, x));
            const auto height = sideOf(std::string_view(size).substr(x + 1));
            if (!width || !height)
                return std::nullopt;
            options.width = *width;
            options.height = *height;
        } else if (argument.empty() || argument[0] == '-' || !options.file.empty()) {
            return std::nullopt;
        } else {
            options.file = argument;
        }
    }
    if (options.file.empty() || options.output.empty())
        return std::nullopt;
    return options;
}

// The simulation window's platform window off screen: a canvas and nothing to place.
class OffscreenHost final : public SimulationWindowHost {
public:
    OffscreenHost(int width, int height) : canvas_(width, height) {}
    Canvas &canvas() override { return canvas_; }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeStatusPanel(const PixelRect &) override {}

private:
    QtCanvas canvas_;
};

// Encoded in memory, then put in place as a whole: a full disk leaves the old picture, never a
// truncated one, and a link planted at the name is replaced, not written through.
bool writePng(const Raster &picture, const std::string &path)
{
    const QImage image(reinterpret_cast<const uchar *>(picture.data()), picture.width(),
                       picture.height(), picture.width() * static_cast<qsizetype>(sizeof(Pixel)),
                       QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    ReplacementFile target(path);
    return target.file() &&
           std::fwrite(png.constData(), 1, static_cast<std::size_t>(png.size()), target.file()) ==
               static_cast<std::size_t>(png.size()) &&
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

int runRender(const std::vector<std::string> &given)
{
    std::vector<std::string> arguments = given;
    // The settings of the directory the verb runs in; the picture is in the Windows colours.
    Settings settings;
    std::optional<double> resolution;
    const bool budgetGiven =
        takeBlockBudgetOption(arguments, settings) && takeResolutionOption(arguments, resolution);
    const std::optional<RenderOptions> options = parseOptions(arguments);
    if (!budgetGiven || !options || (resolution && !options->stock)) {
        std::cerr << kUsage;
        return 2;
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
    OffscreenHost host(options->width, options->height);
    OffscreenHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
    SimulationWindow window(host, panelHost, options->view, model, settings);
    document.windows().simulation = &window;
    document.windows().statusPanel = &window.statusPanel();
    const DocumentProgram documentProgram(document);
    const ProgramAccess &program =
        lines ? static_cast<const ProgramAccess &>(*lines) : documentProgram;
    CheckedProgram checked;
    checked.readable = true;
    // Nobody watches the picture while it is drawn: the outline is inverted where the run
    // leaves it, not at every move.
    DeferredOutlineView view(window.runView());
    std::optional<SimulationAnimator> animator;
    checked.outcome = runInSimulation(program, settings, [&](RunSession &session) {
        // Full speed: the picture is the same at every speed.
        animator.emplace(view, session.machine().clock(), kFullSimulationSpeed);
        RunWatchers watchers;
        watchers.status = &window.statusPanel();
        watchers.sinks.push_back(&*animator);
        return watchers;
    });
    view.finish();
    document.windows() = {};

    std::cout << options->file << ':' << checked.endLine() << ": " << checked.outcome.message
              << std::endl;
    if (!writePng(windowPicture(window), options->output)) {
        std::cerr << "ruvize render: the picture could not be written to \"" << options->output
                  << "\"\n";
        return 2;
    }
    return checked.status();
}

const VerbRegistration registration{
    {"render",
     "[--gcode] FILE -o OUT.png [--view top|iso|parallel] [--size WxH] [--max-blocks N] "
     "[--stock [--resolution MM]]",
     "run the program in simulation off screen and write the simulation window (or with "
     "--stock the cut part) as a PNG",
     runRender}};

} // namespace
} // namespace ruvize
