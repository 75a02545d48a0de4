// `ruvize format FILE`: loads a program as File > Open does and writes it to standard output
// exactly as File > Save would write it.
#include "app/verb_options.h"
#include "app/verbs.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "platform/console_platform.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace ruvize {
namespace {

constexpr std::string_view kName = "format";
constexpr std::string_view kUsage = "FILE";

int runFormat(const std::vector<std::string> &arguments)
{
    const auto files = parseVerbArguments(arguments, {{}, 1, 1});
    if (!files)
        return usageError(kName, kUsage);
    ConsoleMessageBoxes messages(std::cerr);
    const std::string &path = files->front();
    try {
        NcProgram program(messages);
        if (!program.openProgramFile(path, std::filesystem::path(path).filename().string()))
            return 2;
        return writeProgram(program, stdout) ? 0 : 1;
    } catch (const std::exception &error) {
        // The edit history could not be made (no writable temporary directory).
        std::cerr << error.what() << '\n';
        return 1;
    }
}

} // namespace

Verb formatVerb()
{
    return {kName, kUsage, "write a program file to standard output as Save would lay it out",
            runFormat};
}

} // namespace ruvize
