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

} // namespace ruvize
