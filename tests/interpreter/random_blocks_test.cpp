// Blocks made of random dialect characters: every run ends with a message and leaves the
// executor's position finite (under the sanitizers this also checks for undefined behaviour).
#include "harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ruvize::testing {
namespace {

TEST(RandomBlocks, EveryRunEndsWithAMessage)
{
    // No 4: a random G04 could ask for a dwell of years.
    const std::string alphabet = "NGXYZIJKRFSTMNGXYZ012356789012356.-+eE ()";
    std::mt19937 random(2024);
    RunHarness h;
    for (int program = 0; program < 300; ++program) {
        std::vector<std::string> lines = {kOrigin, "N2G00X50Y50Z50F100"};
        for (int l = 0; l < 6; ++l) {
            std::string line = "N" + std::to_string(l);
            const int length = static_cast<int>(random() % 30);
            for (int c = 0; c < length; ++c)
                line += alphabet[random() % alphabet.size()];
            lines.push_back(line);
        }
        h.run(lines);
        EXPECT_FALSE(h.message().empty()) << lines[2];
        const Point3 &p = h.executor->toolPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << lines[2];
    }
}

} // namespace
} // namespace ruvize::testing
