#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

// One option of a verb, one row of its table. A flag stands alone ("--gcode"); an option with
// a value takes the argument after it ("-o OUT.png"), whatever that argument is.
struct VerbOption {
    std::string_view name;
    bool takesValue = false;
    bool required = false; // the arguments are wrong without it
    // Keeps the flag or the value (a flag's value is empty); false when the value is not one the
    // option accepts.
    std::function<bool(const std::string &value)> take;
};

// What a verb accepts: its options and how many other arguments (its operands, the files).
struct VerbGrammar {
    std::vector<VerbOption> options;
    std::size_t fewestOperands = 0;
    std::size_t mostOperands = 0;
};

constexpr std::size_t kAnyNumberOfOperands = std::numeric_limits<std::size_t>::max();

// Reads a verb's arguments left to right against its grammar: the operands in their order, or
// none when the arguments are wrong. Wrong are an empty argument, one beginning with '-' that
// is not an option of the verb (a file of such a name is given as ./-name), an option without
// its value or with a value it refuses, an option with a value given twice (which of the two
// was meant?), a required option left out, and too few or too many operands. A flag may repeat.
std::optional<std::vector<std::string>>
parseVerbArguments(const std::vector<std::string> &arguments, const VerbGrammar &grammar);

VerbOption flagOption(std::string_view name, bool &given);
VerbOption valueOption(std::string_view name, std::function<bool(const std::string &)> take);
// A file to write: any value but an empty one.
VerbOption pathOption(std::string_view name, std::string &path);
VerbOption requiredOption(VerbOption option);

// A whole number written in digits alone, from least to most; none otherwise.
std::optional<std::uint64_t> wholeNumberIn(std::string_view text, std::uint64_t least,
                                           std::uint64_t most);

// The status of a verb given wrong arguments, after "Usage: ruvize VERB USAGE" on standard
// error.
constexpr int kUsageStatus = 2;
int usageError(std::string_view verb, std::string_view usage);

} // namespace ruvize
