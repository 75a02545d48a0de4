// `ruvize format FILE`: loads a program as File > Open does and writes it to standard output
// exactly as File > Save would write it.
#include "app/verbs.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "platform/console_platform.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace ruvize {
namespace {

int runFormat(const std::vector<std::string> &arguments)
{
    if (arguments.size() != 1) {
        std::cerr << "Usage: ruvize format FILE\n";
        return 2;
    }
    ConsoleMessageBoxes messages(std::cerr);
    ConsoleFileDialogs dialogs;
    const std::string &path = arguments[0];
    NcProgram program(messages, dialogs);
    if (!program.openProgramFile(path, std::filesystem::path(path).filename().string()))
        return 2;
    if (!writeProgram(program, stdout))
        return 1;
    return 0;
}

const VerbRegistration registration{
    {"format", "FILE", "write a program file to standard output as Save would lay it out",
     runFormat}};

} // namespace
} // namespace ruvize
