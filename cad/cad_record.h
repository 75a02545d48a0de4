#pragma once

#include <string>

namespace ruvize {

class FileSink;

// Writes an entity record of the program file: "( <letter>" and the values as "%.6f", each
// after one blank, then a line feed.
bool writeEntityRecord(FileSink &out, char letter, const double *values, int count);

} // namespace ruvize
