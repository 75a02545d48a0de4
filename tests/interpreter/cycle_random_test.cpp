// Random programs of cycles, calls and compensated moves, with ordinary and absurd numbers:
// every run ends with a message, and nothing that reaches the executor is not a number.
#include "tests/interpreter/cycle_run_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ruvize {
namespace {

// The seed alone decides the text, so the seed printed on a failure brings the same program back
// with the same build.
class RandomBlocks {
public:
    explicit RandomBlocks(unsigned seed) : random_(seed) {}

    std::string number()
    {
        static const char *odd[] = {"0", "-0", "1e300", "-1e300", "1e-300", "0.00001", "4"};
        // One number in eight comes from the odd list. The argument of pick must match the length
        // of the array it indexes, here 7.
        if (pick(8) == 0)
            return odd[pick(7)];
        std::uniform_real_distribution<double> value(-60.0, 60.0);
        return std::to_string(value(random_));
    }

    std::string word(const char *letter) { return letter + number(); }

    std::string block(int line)
    {
        static const char *codes[] = {"G81", "G82", "G83", "G73", "G76", "G84", "G85",
                                      "G86", "G89", "G54", "G55", "G56", "G57", "G58",
                                      "G59", "G01", "G02", "G03", "G00", ""};
        static const char *settings[] = {"",     "G41 ", "G42 ", "G40 ", "G90 ",
                                         "G91 ", "G70 ", "G71 ", "G17 ", "G18 "};
        static const char *letters[] = {"X", "Y", "Z", "R", "Q", "P", "I", "J", "D", "K", "C", "F"};
        std::string text = "N" + std::to_string(line) + " " + settings[pick(10)] + codes[pick(20)];
        // Zero to six words, drawn with repetition, so a block can lack words its code needs or
        // hold X twice.
        const int words = pick(7);
        for (int k = 0; k < words; ++k)
            text += " " + word(letters[pick(12)]);
        // About one block in ten changes the tool, to T1, T2 or T3, the entries the fixture fills.
        if (pick(10) == 0)
            text += " T" + std::to_string(1 + pick(3)) + " M06";
        return text;
    }

private:
    // Both ends of the distribution are included, hence n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::mt19937 random_;
};

TEST(CycleRandomPrograms, EndWithAMessageAndSendOnlyNumbers)
{
    for (unsigned seed = 0; seed < 400; ++seed) {
        RandomBlocks blocks(seed);
        std::vector<std::string> lines = {"N3 T1 M06", "N4 F200"};
        for (int k = 0; k < 12; ++k)
            lines.push_back(blocks.block(10 + k));
        testing::CycleRun run;
        const RunOutcome outcome = run.run(lines);
        EXPECT_FALSE(outcome.message.empty()) << seed;
        const std::string moves = run.moves();
        // The prefixes in the log hold neither nan nor inf, so a match can come only from a
        // printed number.
        EXPECT_EQ(moves.find("nan"), std::string::npos) << seed << ": " << moves;
        EXPECT_EQ(moves.find("inf"), std::string::npos) << seed << ": " << moves;
    }
}

} // namespace
} // namespace ruvize
