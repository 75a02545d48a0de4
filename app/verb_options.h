#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

// A verb's arguments with its flags ("--name", no value) taken out.
struct VerbArguments {
    std::vector<std::string> operands; // the other arguments, in their order
    std::vector<std::string> flags;    // the flags given

    bool has(std::string_view flag) const;
};

// Splits the flags off a verb's arguments. An argument of the form "--name" that is not one of
// the known flags makes the arguments wrong (none); "--" alone and "-x" are operands.
std::optional<VerbArguments> splitFlags(const std::vector<std::string> &arguments,
                                        std::initializer_list<std::string_view> known);

// Takes "NAME VALUE" off the arguments into value (left as it was when NAME is absent); false
// when NAME comes without a value or more than once.
bool takeOptionValue(std::vector<std::string> &arguments, std::string_view name,
                     std::optional<std::string> &value);

} // namespace ruvize
