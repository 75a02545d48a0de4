// `ruvize print FILE.ncm -o LISTING.pdf [--paper A4|Letter]`: writes the program's listing as
// a PDF, laid out by the same page writer as File > Print.
#include "app/offscreen_application.h"
#include "app/verb_options.h"
#include "app/verbs.h"
#include "document/nc_program.h"
#include "platform/console_platform.h"
#include "platform/replacement_file.h"
#include "print/program_listing.h"
#include "qt/qt_print_device.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace ruvize {
namespace {

constexpr std::string_view kName = "print";
constexpr std::string_view kUsage = "FILE.ncm -o LISTING.pdf [--paper A4|Letter]";

struct PrintOptions {
    std::string file;
    std::string output;
    QPageSize::PageSizeId paper = QPageSize::A4;
};

bool takePaper(const std::string &text, QPageSize::PageSizeId &paper)
{
    if (text == "A4")
        paper = QPageSize::A4;
    else if (text == "Letter")
        paper = QPageSize::Letter;
    else
        return false;
    return true;
}

std::optional<PrintOptions> parseOptions(const std::vector<std::string> &arguments)
{
    PrintOptions options;
    const auto files =
        parseVerbArguments(arguments, {{requiredOption(pathOption("-o", options.output)),
                                        valueOption("--paper",
                                                    [&options](const std::string &text) {
                                                        return takePaper(text, options.paper);
                                                    })},
                                       1,
                                       1});
    if (!files)
        return std::nullopt;
    options.file = files->front();
    return options;
}

int runPrint(const std::vector<std::string> &arguments)
{
    const std::optional<PrintOptions> options = parseOptions(arguments);
    if (!options)
        return usageError(kName, kUsage);
    ConsoleMessageBoxes messages(std::cerr);
    try {
        NcProgram program(messages);
        if (!program.openProgramFile(options->file,
                                     std::filesystem::path(options->file).filename().string()))
            return 2;

        const OffscreenApplication qt;

        // The PDF is written to a fresh temporary file beside its target and renamed over it
        // when complete, so a listing that failed half-way never stands under the target's
        // name. Qt writes to the temporary file's descriptor, not its name: nothing put in the
        // folder meanwhile can lead the PDF into another file.
        ReplacementFile target(options->output);
        const std::string unwritable = "the file " + options->output + " cannot be written";
        if (!target.file()) {
            std::cerr << "The program listing was not printed: " << unwritable << ".\n";
            return 2;
        }
        PdfFileEnvironment environment(target.descriptorPath(), options->paper, options->output);
        PrintJob job(environment);
        if (!job.begin(listingDocumentName(program)))
            return 2;
        const PrintOutcome outcome = printListing(job, program);
        const bool printed = outcome.kind == PrintOutcome::Kind::Printed;
        if (!printed || !target.commit()) {
            std::cerr << "The program listing was not printed: "
                      << (printed ? unwritable : outcome.error) << ".\n";
            return 2;
        }
        return 0;
    } catch (const std::exception &error) {
        // The edit history could not be made (no writable temporary directory).
        std::cerr << error.what() << '\n';
        return 2;
    }
}

} // namespace

Verb printVerb()
{
    return {kName, kUsage, "write the program listing as a PDF file, as File > Print lays it out",
            runPrint};
}

} // namespace ruvize
