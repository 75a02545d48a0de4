// `ruvize print FILE.ncm -o LISTING.pdf [--paper A4|Letter]`: writes the program's listing as
// a PDF, laid out by the same page writer as File > Print.
#include "app/offscreen_application.h"
#include "app/verbs.h"
#include "document/nc_program.h"
#include "platform/console_platform.h"
#include "print/program_listing.h"
#include "qt/qt_print_device.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace ruvize {
namespace {

constexpr const char *kUsage = "Usage: ruvize print FILE.ncm -o LISTING.pdf [--paper A4|Letter]\n";

struct PrintOptions {
    std::string file;
    std::string output;
    QPageSize::PageSizeId paper = QPageSize::A4;
};

std::optional<PrintOptions> parseOptions(const std::vector<std::string> &arguments)
{
    PrintOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "-o" && hasValue) {
            options.output = arguments[++i];
        } else if (argument == "--paper" && hasValue) {
            const std::string &paper = arguments[++i];
            if (paper == "A4")
                options.paper = QPageSize::A4;
            else if (paper == "Letter")
                options.paper = QPageSize::Letter;
            else
                return std::nullopt;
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

int runPrint(const std::vector<std::string> &arguments)
{
    const std::optional<PrintOptions> options = parseOptions(arguments);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    ConsoleMessageBoxes messages(std::cerr);
    try {
        NcProgram program(messages);
        if (!program.openProgramFile(options->file,
                                     std::filesystem::path(options->file).filename().string()))
            return 2;

        const OffscreenApplication qt;

        // The PDF is written beside its target and renamed over it when complete, so a
        // listing that failed half-way never stands under the target's name.
        const std::filesystem::path target(options->output);
        std::filesystem::path partial = target;
        partial.replace_filename("." + target.filename().string() + ".part");
        PdfFileEnvironment environment(partial.string(), options->paper);
        PrintJob job(environment);
        if (!job.begin(listingDocumentName(program)))
            return 2;
        const PrintOutcome outcome = printListing(job, program);
        std::error_code renamed;
        if (outcome.kind == PrintOutcome::Kind::Printed)
            std::filesystem::rename(partial, target, renamed);
        if (outcome.kind != PrintOutcome::Kind::Printed || renamed) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            std::cerr << "The program listing was not printed: "
                      << (renamed ? "the file " + options->output + " cannot be written"
                                  : outcome.error)
                      << ".\n";
            return 2;
        }
        return 0;
    } catch (const std::exception &error) {
        // The edit history could not be made (no writable temporary directory).
        std::cerr << error.what() << '\n';
        return 2;
    }
}

const VerbRegistration registration{
    {"print", "FILE.ncm -o LISTING.pdf [--paper A4|Letter]",
     "write the program listing as a PDF file, as File > Print lays it out", runPrint}};

} // namespace
} // namespace ruvize
