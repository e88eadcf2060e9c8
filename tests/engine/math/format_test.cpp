/*
 * Pins the exact text of the number formatters: grouping, rounding of halves away from zero, and
 * zero padding. Each test walks a table of inputs and expected strings.
 */
#include "engine/math/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(Format, GroupThousands) {
    // The sign does not count as a digit, so -200 gets no comma. LLONG_MIN has no positive
    // counterpart in long long, so it breaks code that simply negates its input.
    const struct {
        long long v;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1234, "1,234"},
                 {-200, "-200"},
                 {-1000, "-1,000"},
                 {100000, "100,000"},
                 {1000000, "1,000,000"},
                 {LLONG_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases)
        EXPECT_EQ(GroupThousands(c.v), c.text) << c.v;
}

TEST(Format, GroupedRoundsHalfAwayFromZero) {
    // Rounding comes before grouping, so 999.5 carries into "1,000". The double nearest 2.675 lies
    // slightly below it, yet "2.68" is expected, so rounding must follow the decimal digits. A
    // negative that rounds to zero loses its sign, and 1e20 is beyond the range of long long.
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {{2.5, 0, "3"},
                 {-2.5, 0, "-3"},
                 {3.5, 0, "4"},
                 {0.4, 0, "0"},
                 {999.5, 0, "1,000"},
                 {1234.5, 0, "1,235"},
                 {250000, 0, "250,000"},
                 {1234.567, 2, "1,234.57"},
                 {0.125, 2, "0.13"},
                 {2.675, 2, "2.68"},
                 {1e6, 2, "1,000,000.00"},
                 {-1234567.891, 1, "-1,234,567.9"},
                 {-0.001, 2, "0.00"},
                 {0, 0, "0"},
                 {1e20, 0, "100,000,000,000,000,000,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatGrouped(c.v, c.decimals), c.text) << c.v;
}

TEST(Format, FixedRoundsHalfAwayFromZeroWithoutGrouping) {
    // 1.005 is also stored slightly low and must still round up. A negative count of decimals acts
    // as 0, so 1.25 gives "1".
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {2.345, 2, "2.35"},  {1.005, 2, "1.01"}, {-1.5, 0, "-2"},       {12345.6789, 1, "12345.7"},
        {0.0004, 2, "0.00"}, {0.005, 2, "0.01"}, {99.995, 2, "100.00"}, {5, 3, "5.000"},
        {0.1f, 2, "0.10"},   {1.25, -1, "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v;
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(Format, PadInt) {
    // Width counts digits without the sign, so -5 at width 2 becomes "-05". It is a minimum: 123
    // at width 2 is not cut.
    const struct {
        long long v;
        int width;
        const char* text;
    } cases[] = {
        {5, 2, "05"}, {-5, 2, "-05"}, {123, 2, "123"}, {0, 3, "000"},
        {7, 0, "7"},  {59, 2, "59"},  {457, 3, "457"}, {LLONG_MIN, 2, "-9223372036854775808"}};
    for (const auto& c : cases)
        EXPECT_EQ(PadInt(c.v, c.width), c.text) << c.v;
}

}  // namespace
}  // namespace eng
