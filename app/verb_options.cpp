/*
 * Turns a verb's argument list into operands, while option values go straight into the caller's
 * variables through each option's take callback. The builder functions make those callbacks around
 * references, so the variables must outlive the grammar. Callbacks run during the scan, before the
 * checks for required options and operand counts, so a refused command line may already have
 * changed some variables.
 */
#include "app/verb_options.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <iostream>

namespace ruvize {

std::optional<std::vector<std::string>>
parseVerbArguments(const std::vector<std::string> &arguments, const VerbGrammar &grammar)
{
    assert(grammar.fewestOperands <= grammar.mostOperands);
    std::vector<std::string> operands;
    std::vector<bool> given(grammar.options.size(), false);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument.empty())
            return std::nullopt;
        // A lone "-" also goes to the option lookup, where it matches nothing, since the builders
        // assert names longer than one character.
        if (argument[0] != '-') {
            operands.push_back(argument);
            continue;
        }
        const auto option =
            std::find_if(grammar.options.begin(), grammar.options.end(),
                         [&](const VerbOption &candidate) { return candidate.name == argument; });
        if (option == grammar.options.end())
            return std::nullopt;
        const auto index = static_cast<std::size_t>(option - grammar.options.begin());
        if (option->takesValue && (given[index] || i + 1 == arguments.size()))
            return std::nullopt;
        given[index] = true;
        // The increment consumes the value here, so the loop never classifies it: in "-o -x", "-x"
        // is the value of "-o".
        if (!option->take(option->takesValue ? arguments[++i] : std::string()))
            return std::nullopt;
    }
    for (std::size_t index = 0; index < grammar.options.size(); ++index)
        if (grammar.options[index].required && !given[index])
            return std::nullopt;
    if (operands.size() < grammar.fewestOperands || operands.size() > grammar.mostOperands)
        return std::nullopt;
    return operands;
}

VerbOption flagOption(std::string_view name, bool &given)
{
    assert(name.size() > 1 && name[0] == '-');
    // The assignment yields true, which doubles as the callback's acceptance.
    return {name, false, false, [&given](const std::string &) { return given = true; }};
}

VerbOption valueOption(std::string_view name, std::function<bool(const std::string &)> take)
{
    assert(name.size() > 1 && name[0] == '-' && take);
    return {name, true, false, std::move(take)};
}

VerbOption pathOption(std::string_view name, std::string &path)
{
    return valueOption(name, [&path](const std::string &value) {
        path = value;
        return !value.empty();
    });
}

VerbOption requiredOption(VerbOption option)
{
    option.required = true;
    return option;
}

std::optional<std::uint64_t> wholeNumberIn(std::string_view text, std::uint64_t least,
                                           std::uint64_t most)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12x" converts to 12 but stops at the 'x'. Signs,
    // leading blanks, empty text and overflow already fail in from_chars.
    if (error != std::errc{} || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

int usageError(std::string_view verb, std::string_view usage)
{
    std::cerr << "Usage: ruvize " << verb << (usage.empty() ? "" : " ") << usage << '\n';
    return kUsageStatus;
}

} // namespace ruvize
