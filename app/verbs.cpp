#include "app/verbs.h"

#include <algorithm>
#include <cassert>

namespace ruvize {
namespace {

// Every verb, in the order of their names as the listing shows them. Add each new verb here
// with one line.
const std::vector<Verb> &verbTable()
{
    static const std::vector<Verb> verbs = [] {
        std::vector<Verb> table{checkVerb(),   dxfVerb(),    formatVerb(),
                                latencyVerb(), movesVerb(),  passwordVerb(),
                                printVerb(),   renderVerb(), stockVerb()};
        assert(std::is_sorted(table.begin(), table.end(),
                              [](const Verb &a, const Verb &b) { return a.name < b.name; }));
        return table;
    }();
    return verbs;
}

} // namespace

const Verb *findVerb(std::string_view name)
{
    const auto &verbs = verbTable();
    auto found = std::find_if(verbs.begin(), verbs.end(),
                              [&](const Verb &verb) { return verb.name == name; });
    return found == verbs.end() ? nullptr : &*found;
}

std::string verbListing()
{
    std::string text;
    for (const Verb &verb : verbTable()) {
        text.append("  ruvize ").append(verb.name).append(" ").append(verb.usage).append("\n");
        text.append("      ").append(verb.summary).append("\n");
    }
    return text;
}

} // namespace ruvize
