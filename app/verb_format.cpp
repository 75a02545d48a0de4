// `ruvize format FILE`: loads a program as File > Open does and writes it to standard output
// exactly as File > Save would write it.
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

int runFormat(const std::vector<std::string> &arguments)
{
    if (arguments.size() != 1) {
        std::cerr << "Usage: ruvize format FILE\n";
        return 2;
    }
    ConsoleMessageBoxes messages(std::cerr);
    const std::string &path = arguments[0];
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

const VerbRegistration registration{
    {"format", "FILE", "write a program file to standard output as Save would lay it out",
     runFormat}};

} // namespace
} // namespace ruvize
