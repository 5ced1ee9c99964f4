/*
 * Runs compareNumeric over a table of string pairs, each in both directions, to pin down an
 * ordering that treats digit runs as numbers and other characters as unsigned bytes.
 */
#include "Platform/Text/NumericCompare.h"

#include <gtest/gtest.h>

namespace {

TEST(NumericCompare, OrdersDigitRunsByValueAndOtherBytesByValue) {
    using std::strong_ordering;
    // Leading zeros do not count, so equal does not mean identical text: "007" equals "7". The
    // last pair holds 2^64 and 2^64 - 1; parsed into 64 bits, the larger would wrap to 0 and sort
    // first.
    const struct {
        const char* a;
        const char* b;
        strong_ordering expect;
    } cases[] = {
        {"9", "10", strong_ordering::less},
        {"10", "9", strong_ordering::greater},
        {"10", "10", strong_ordering::equal},
        {"1.2.10", "1.2.9", strong_ordering::greater},
        {"1.2", "1.2.0", strong_ordering::less},
        {"a2", "a10", strong_ordering::less},
        {"a10", "b2", strong_ordering::less},
        {"build 100", "build 99", strong_ordering::greater},
        {"007", "7", strong_ordering::equal},
        {"007", "8", strong_ordering::less},
        {"0", "", strong_ordering::greater},
        {"", "", strong_ordering::equal},
        {"a", "B", strong_ordering::greater},  // bytes, no locale: 'B' < 'a'
        {"1a", "1.", strong_ordering::greater},
        {"\xc3\xa9", "e", strong_ordering::greater},  // bytes compare unsigned
        // Far longer than any integer type: compared by length, then digit by digit.
        {"123456789012345678901234567890", "123456789012345678901234567891", strong_ordering::less},
        {"99999999999999999999999999999", "100000000000000000000000000000", strong_ordering::less},
        {"0000000000000000000000000000001", "2", strong_ordering::less},
        {"1.18446744073709551616", "1.18446744073709551615", strong_ordering::greater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(platform::compareNumeric(c.a, c.b), c.expect);
        // Comparing with 0 from the left reverses an ordering: less becomes greater, and equal
        // stays equal.
        EXPECT_EQ(platform::compareNumeric(c.b, c.a), 0 <=> (c.expect <=> 0));
    }
}

}  // namespace
