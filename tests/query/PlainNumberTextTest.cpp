/*
 * Fixes the text form of numbers: at most fifteen significant digits and no closing zeros.
 */
#include <gtest/gtest.h>

#include <string>

#include "query/PlainNumberText.h"

namespace {

// 123456789012345 has fifteen digits and stays plain, while 1e15 needs sixteen and takes an
// exponent. Negative zero must lose its sign.
TEST(PlainNumberText, GeneralDecimalForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{-75, "-75"},        {55.5, "55.5"},      {0.25, "0.25"},   {0, "0"},
                 {-0.0, "0"},         {180, "180"},        {1.0 / 3, "0.333333333333333"},
                 {123456789012345, "123456789012345"}, {1e15, "1e+15"},      {0.0001, "0.0001"},
                 {0.00001, "1e-05"},  {-89.999999, "-89.999999"}};
    for (const auto& c : cases) EXPECT_EQ(sg::query::PlainNumberText(c.value), c.text) << c.value;
}

} // namespace
