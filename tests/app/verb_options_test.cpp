/*
 * Checks how a verb's argument list is split into options and operands, and how whole numbers are
 * read from text. parse() builds one grammar whose options write into a Parsed, then returns those
 * fields together with the parser's answer. An empty answer means the arguments were refused, so
 * the tests look at it before they trust the other fields. The last two tests call
 * parseVerbArguments and wholeNumberIn directly, to reach bounds that the shared grammar does not
 * have.
 */
#include "app/verb_options.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

// A grammar with each kind of option: `VERB [--gcode] [--passes N] FILE -o OUT`.
struct Parsed {
    bool gcode = false;
    // Zero lies outside the accepted range of 1 to 10, so it can only mean that no valid count was
    // given.
    std::uint64_t passes = 0;
    std::string output;
    // Empty after a refusal, which differs from a present but empty list.
    std::optional<std::vector<std::string>> operands;
};

Parsed parse(const std::vector<std::string> &arguments)
{
    Parsed parsed;
    parsed.operands =
        parseVerbArguments(arguments, {{flagOption("--gcode", parsed.gcode),
                                        valueOption("--passes",
                                                    [&parsed](const std::string &text) {
                                                        const auto passes =
                                                            wholeNumberIn(text, 1, 10);
                                                        // The returned flag is what refuses the value; the
                                                        // stored 0 merely replaces a missing number. For
                                                        // "11", wholeNumberIn gives nothing, passes becomes
                                                        // 0 and the whole parse fails.
                                                        parsed.passes = passes.value_or(0);
                                                        return passes.has_value();
                                                    }),
                                        requiredOption(pathOption("-o", parsed.output))},
                                       1,
                                       1});
    return parsed;
}

TEST(VerbOptionsTest, OptionsAndTheFileMayComeInAnyOrder)
{
    const Parsed parsed = parse({"--passes", "3", "-o", "out.png", "--gcode", "part.nc"});
    ASSERT_TRUE(parsed.operands);
    EXPECT_EQ(*parsed.operands, std::vector<std::string>{"part.nc"});
    EXPECT_TRUE(parsed.gcode);
    EXPECT_EQ(parsed.passes, 3u);
    EXPECT_EQ(parsed.output, "out.png");

    const Parsed bare = parse({"part.nc", "-o", "out.png"});
    ASSERT_TRUE(bare.operands);
    EXPECT_FALSE(bare.gcode);
    EXPECT_EQ(bare.passes, 0u);
}

TEST(VerbOptionsTest, AFlagMayRepeat)
{
    // Repeating a flag sets the same value again, whereas an option with a value is refused the
    // second time, even with an equal value.
    EXPECT_TRUE(parse({"--gcode", "part.nc", "--gcode", "-o", "out.png"}).operands);
}

// An option's value is the next argument, whatever it looks like.
TEST(VerbOptionsTest, AValueIsTheNextArgument)
{
    const Parsed parsed = parse({"part.nc", "-o", "--gcode"});
    ASSERT_TRUE(parsed.operands);
    EXPECT_EQ(parsed.output, "--gcode");
    // The argument was used up as the file name, so it must not also be taken as the flag.
    EXPECT_FALSE(parsed.gcode);
}

TEST(VerbOptionsTest, WrongArgumentsAreRefused)
{
    const std::vector<std::vector<std::string>> wrong{
        {"part.nc"},                                  // the required option left out
        {"part.nc", "-o"},                            // an option without its value
        {"part.nc", "-o", ""},                        // an empty file to write
        {"part.nc", "-o", "a.png", "-o", "b.png"},    // a value given twice
        {"part.nc", "-o", "a.png", "--passes", "11"}, // a value the option refuses
        {"part.nc", "-o", "a.png", "--passes", "1", "--passes", "1"},
        {"part.nc", "-o", "a.png", "--bogus"}, // an unknown option
        {"-gcode", "part.nc", "-o", "a.png"},  // a mistyped flag is no file
        {"-", "-o", "a.png"},
        {"--", "part.nc", "-o", "a.png"},
        {"", "-o", "a.png"},                    // an empty argument
        {"-o", "a.png"},                        // too few files
        {"part.nc", "other.nc", "-o", "a.png"}, // too many
    };
    for (const auto &arguments : wrong) {
        std::string shown;
        // The quotes make an empty argument visible in the failure message.
        for (const std::string &argument : arguments)
            shown += "'" + argument + "' ";
        EXPECT_FALSE(parse(arguments).operands) << shown;
    }
}

TEST(VerbOptionsTest, OperandsCountWithinTheGrammarsBounds)
{
    const VerbGrammar files{{}, 1, kAnyNumberOfOperands};
    EXPECT_EQ(parseVerbArguments({"a", "b", "c"}, files),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(parseVerbArguments({}, files));
    // A default grammar has no options and takes no operands: an empty list succeeds with an empty
    // vector, and a single operand is already too many.
    EXPECT_EQ(parseVerbArguments({}, VerbGrammar{}), std::vector<std::string>{});
    EXPECT_FALSE(parseVerbArguments({"a"}, VerbGrammar{}));
}

TEST(VerbOptionsTest, WholeNumbersAreDigitsAloneWithinTheirRange)
{
    EXPECT_EQ(wholeNumberIn("1", 1, 10), 1u);
    EXPECT_EQ(wholeNumberIn("10", 1, 10), 10u);
    // This is 2^64 - 1, the largest value 64 bits can hold; the list below has the number one
    // above it.
    EXPECT_EQ(wholeNumberIn("18446744073709551615", 1, UINT64_MAX), UINT64_MAX);
    for (const char *wrong :
         {"0", "11", "", "+1", "-1", " 1", "1 ", "1x", "0x1", "1.0", "18446744073709551616"})
        EXPECT_FALSE(wholeNumberIn(wrong, 1, 10)) << '"' << wrong << '"';
}

} // namespace
} // namespace ruvize
