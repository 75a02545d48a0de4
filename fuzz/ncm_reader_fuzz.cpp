// Any bytes given to the program file reader: it reads them or refuses them with a message,
// and a program it read comes back unchanged from Save then Open (the second save writes the
// same bytes as the first).
#include "document/nc_program.h"
#include "document/program_file.h"
#include "fuzz/scratch_file.h"
#include "fuzz/silent_messages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace ruvize;

// Saves the program to the file and returns what was written.
std::string savedBytes(NcProgram &program, const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    const bool written = writeProgram(program, file);
    std::fclose(file);
    if (!written)
        std::abort();
    return fuzz::readWholeFile(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzz::SilentMessages messages;
    static const std::filesystem::path history = fuzz::scratchDirectory() + "/history";
    static const bool made = std::filesystem::create_directories(history);
    (void)made;

    const std::string input = fuzz::writeScratchFile("input.ncm", data, size);
    NcProgram program(messages, history);
    if (!program.openProgramFile(input, "input.ncm"))
        return 0;

    const std::string firstPath = fuzz::scratchDirectory() + "/first.ncm";
    const std::string first = savedBytes(program, firstPath);
    NcProgram reopened(messages, history);
    if (!reopened.openProgramFile(firstPath, "first.ncm")) {
        std::fprintf(stderr, "a saved program was refused when opened again\n");
        std::abort();
    }
    const std::string second = savedBytes(reopened, fuzz::scratchDirectory() + "/second.ncm");
    if (first != second) {
        std::fprintf(stderr, "Save then Open then Save changed the file\n");
        std::abort();
    }
    return 0;
}
