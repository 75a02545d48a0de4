#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ruvize {

// A command-line verb: `ruvize NAME ARGS...`. Each verb lives in its own file and registers
// itself with a static VerbRegistration, so adding a verb touches no shared table.
struct Verb {
    std::string name;
    std::string usage;   // one line: the arguments
    std::string summary; // one line: what it does
    std::function<int(const std::vector<std::string> &arguments)> run;
};

const std::vector<Verb> &registeredVerbs();
const Verb *findVerb(const std::string &name);

struct VerbRegistration {
    explicit VerbRegistration(Verb verb);
};

// The list of verbs as the help and the no-display message show it.
std::string verbListing();

} // namespace ruvize
