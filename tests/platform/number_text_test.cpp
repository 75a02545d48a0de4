/*
 * Checks the text fixedNumber gives for a value and a number of decimals, above all that a
 * negative value rounded to zero loses its sign.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

struct NumberCase {
    double value;
    int decimals;
    const char *written;
};

class FixedNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FixedNumberTest, AZeroIsWrittenWithoutASign)
{
    EXPECT_EQ(fixedNumber(GetParam().value, GetParam().decimals), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, FixedNumberTest,
    ::testing::Values(NumberCase{-0.0, 2, "0.00"}, NumberCase{0.0, 3, "0.000"},
                      NumberCase{-0.004, 2, "0.00"}, NumberCase{-0.0004, 3, "0.000"},
                      NumberCase{-1e-300, 0, "0"}, NumberCase{-0.006, 2, "-0.01"},
                      NumberCase{-12.5, 2, "-12.50"}, NumberCase{1.9685039, 3, "1.969"}));

} // namespace
} // namespace ruvize
