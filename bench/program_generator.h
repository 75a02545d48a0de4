#pragma once
// The benchmark program: a realistic mix of rapids, feeds and arcs, the same for every run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace ruvize::bench {

// A realistic mix: rapids, feeds, and arcs in both directions with I/J and with R, all
// within the travel of a program whose origin is G50 X100 Y100 Z100.
inline std::vector<std::string> generateProgram(std::size_t count)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> place(10.0, 70.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::string> lines;
    lines.reserve(count);
    char buffer[160];
    lines.emplace_back("N10 G90 G71 G17");
    lines.emplace_back("N20 G50 X100 Y100 Z100");
    lines.emplace_back("N30 G01 F400");
    double x = 100.0, y = 100.0;
    long n = 40;
    while (lines.size() + 1 < count) {
        double pick = unit(random);
        // Arcs wander: bring the tool back to the middle of the stock before the next one.
        if (pick >= 0.55 && (x < 20.0 || x > 60.0 || y < 20.0 || y > 60.0))
            pick = 0.3;
        if (pick < 0.15) {
            x = std::round(place(random) * 1000.0) / 1000.0;
            y = std::round(place(random) * 1000.0) / 1000.0;
            std::snprintf(buffer, sizeof buffer, "N%ld G00 X%.3f Y%.3f Z%.3f", n, x, y,
                          90.0 + 5.0 * unit(random));
        } else if (pick < 0.55) {
            x = std::round(place(random) * 1000.0) / 1000.0;
            y = std::round(place(random) * 1000.0) / 1000.0;
            std::snprintf(buffer, sizeof buffer, "N%ld G01 X%.3f Y%.3f Z%.3f F%d", n, x, y,
                          80.0 + 5.0 * unit(random), 100 + static_cast<int>(unit(random) * 900));
        } else {
            const double r = 2.0 + 8.0 * unit(random);
            const double toCentre = unit(random) * 6.283185307179586;
            const double cx = x + r * std::cos(toCentre);
            const double cy = y + r * std::sin(toCentre);
            // Away from the start, so that an R arc has a chord.
            const double endAngle = toCentre + 3.141592653589793 + 0.3 + 5.6 * unit(random);
            const double ex = cx + r * std::cos(endAngle);
            const double ey = cy + r * std::sin(endAngle);
            const int code = unit(random) < 0.5 ? 2 : 3;
            if (pick < 0.8)
                std::snprintf(buffer, sizeof buffer, "N%ld G%02d X%.3f Y%.3f I%.3f J%.3f", n, code,
                              ex, ey, cx - x, cy - y);
            else
                std::snprintf(buffer, sizeof buffer, "N%ld G%02d X%.3f Y%.3f R%.3f", n, code, ex,
                              ey, r + 0.002);
            // The program reaches the end point as written.
            x = std::round(ex * 1000.0) / 1000.0;
            y = std::round(ey * 1000.0) / 1000.0;
        }
        lines.emplace_back(buffer);
        n += 10;
    }
    lines.emplace_back("N" + std::to_string(n) + " M02");
    return lines;
}

// The header lines of an NC program file without tools, as File > Save writes them.
inline const char *kProgramFileHeader =
    "(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
    "0.000000,0.000000,20.000000  Num tools 0\n( G 2.000000\n( E\n";

// The benchmark program of `lines` lines as a .ncm file in the temporary directory, or the file
// BENCH_PROGRAM names (bench_make_program writes one).
inline std::string programFile(std::size_t lines)
{
    if (const char *given = std::getenv("BENCH_PROGRAM"))
        return given;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ruvize-window-" + std::to_string(lines) + ".ncm"))
                                 .string();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fputs(kProgramFileHeader, file);
    for (const std::string &line : generateProgram(lines)) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return path;
}

} // namespace ruvize::bench
