// `bench_make_program LINES OUT [--gcode]`: writes the benchmark program of LINES lines as an
// NC program file laid out as File > Save writes it, or with --gcode as plain G-code lines, so
// the verbs can be timed on it.
#include "document/line_layout.h"
#include "program_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--gcode") != 0)) {
        std::fprintf(stderr, "Usage: bench_make_program LINES OUT [--gcode]\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    if (count < 4) {
        std::fprintf(stderr, "bench_make_program: LINES must be at least 4\n");
        return 2;
    }
    std::FILE *file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 2;
    }
    const bool programFile = argc == 3;
    if (programFile)
        std::fputs(ruvize::bench::kProgramFileHeader, file);
    for (std::string &line : ruvize::bench::generateProgram(static_cast<std::size_t>(count))) {
        if (programFile)
            ruvize::formatLine(line);
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0 ? 0 : 2;
}
