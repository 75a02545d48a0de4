#include "app/verbs.h"

#include <algorithm>

namespace ruvize {
namespace {

std::vector<Verb> &verbTable()
{
    static std::vector<Verb> verbs;
    return verbs;
}

} // namespace

const std::vector<Verb> &registeredVerbs()
{
    return verbTable();
}

const Verb *findVerb(const std::string &name)
{
    const auto &verbs = verbTable();
    auto found = std::find_if(verbs.begin(), verbs.end(),
                              [&](const Verb &verb) { return verb.name == name; });
    return found == verbs.end() ? nullptr : &*found;
}

VerbRegistration::VerbRegistration(Verb verb)
{
    auto &verbs = verbTable();
    verbs.push_back(std::move(verb));
    std::sort(verbs.begin(), verbs.end(),
              [](const Verb &a, const Verb &b) { return a.name < b.name; });
}

std::string verbListing()
{
    std::string text;
    for (const Verb &verb : verbTable()) {
        text += "  ruvize " + verb.name + " " + verb.usage + "\n";
        text += "      " + verb.summary + "\n";
    }
    return text;
}

} // namespace ruvize
