#include "app/verb_options.h"

#include <algorithm>

namespace ruvize {

bool VerbArguments::has(std::string_view flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<VerbArguments> splitFlags(const std::vector<std::string> &arguments,
                                        std::initializer_list<std::string_view> known)
{
    VerbArguments split;
    for (const std::string &argument : arguments) {
        const bool isFlag = argument.size() > 2 && argument.rfind("--", 0) == 0;
        if (!isFlag) {
            split.operands.push_back(argument);
            continue;
        }
        if (std::find(known.begin(), known.end(), argument) == known.end())
            return std::nullopt;
        split.flags.push_back(argument);
    }
    return split;
}

bool takeOptionValue(std::vector<std::string> &arguments, std::string_view name,
                     std::optional<std::string> &value)
{
    std::vector<std::string> rest;
    bool seen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != name) {
            rest.push_back(arguments[i]);
            continue;
        }
        if (seen || i + 1 >= arguments.size())
            return false;
        seen = true;
        value = arguments[++i];
    }
    arguments = rest;
    return true;
}

} // namespace ruvize
