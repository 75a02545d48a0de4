#pragma once

#include <string>
#include <vector>

namespace ruvize {

class StockSimulation;

// "1 h 02 min 05 s", "2 min 05 s" or "12.3 s".
std::string jobTimeText(double seconds);

// What the cut part adds up, one line each, in the program's units: the removed volume, the
// rapid and feed path lengths and the job time (from a minute on, in seconds too).
std::vector<std::string> partSummary(const StockSimulation &stock, bool inches);

} // namespace ruvize
