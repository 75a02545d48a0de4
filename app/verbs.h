#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

// A command-line verb: `ruvize NAME ARGS...`. Each verb lives in its own file, which gives its
// entry; the table in verbs.cpp lists them.
struct Verb {
    std::string_view name;
    std::string_view usage;   // one line: the arguments
    std::string_view summary; // one line: what it does
    int (*run)(const std::vector<std::string> &arguments);
};

const Verb *findVerb(std::string_view name);

// The list of verbs as the help and the no-display message show it.
std::string verbListing();

// The entries of the verbs, each defined in its file app/verb_NAME.cpp.
Verb checkVerb();
Verb dxfVerb();
Verb formatVerb();
Verb latencyVerb();
Verb movesVerb();
Verb passwordVerb();
Verb printVerb();
Verb renderVerb();
Verb stockVerb();

} // namespace ruvize
