/*
 * Formats the totals a stock simulation has added up as lines of text, converting its millimetres
 * to inches on request.
 */
#include "stock/part_summary.h"

#include "stock/stock_simulation.h"

#include <cmath>
#include <cstdio>

namespace ruvize {

std::string jobTimeText(double seconds)
{
    char buffer[80];
    if (!(seconds < 60.0)) {
        // Rounding before the split lets a carry reach minutes and hours: 3599.6 becomes 3600 and
        // prints as 1 h 00 min 00 s.
        const auto whole = static_cast<long long>(std::llround(seconds));
        const long long hours = whole / 3600;
        if (hours > 0)
            std::snprintf(buffer, sizeof buffer, "%lld h %02lld min %02lld s", hours,
                          whole / 60 % 60, whole % 60);
        else
            std::snprintf(buffer, sizeof buffer, "%lld min %02lld s", whole / 60, whole % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f s", seconds);
    }
    return buffer;
}

// Call the simulation's flush() first: lengths and time count as moves arrive, but the volume of
// queued moves is added only there.
std::vector<std::string> partSummary(const StockSimulation &stock, bool inches)
{
    constexpr double kMillimetresPerInch = 25.4;
    char buffer[160];
    std::vector<std::string> lines;
    if (inches)
        std::snprintf(buffer, sizeof buffer, "removed volume: %.4f in3",
                      stock.removedVolume() /
                          (kMillimetresPerInch * kMillimetresPerInch * kMillimetresPerInch));
    else
        std::snprintf(buffer, sizeof buffer, "removed volume: %.3f cm3",
                      stock.removedVolume() / 1000.0);
    lines.emplace_back(buffer);
    const double scale = inches ? 1.0 / kMillimetresPerInch : 1.0;
    const char *unit = inches ? "in" : "mm";
    std::snprintf(buffer, sizeof buffer, "path length: rapids %.1f %s, feeds %.1f %s",
                  stock.rapidLength() * scale, unit, stock.feedLength() * scale, unit);
    lines.emplace_back(buffer);
    std::string time = "job time: " + jobTimeText(stock.jobSeconds());
    // Below a minute jobTimeText() already gives plain seconds, so only longer times repeat them:
    // 125 gives 2 min 05 s (125.0 s).
    if (stock.jobSeconds() >= 60.0) {
        std::snprintf(buffer, sizeof buffer, " (%.1f s)", stock.jobSeconds());
        time += buffer;
    }
    lines.push_back(time);
    return lines;
}

} // namespace ruvize
