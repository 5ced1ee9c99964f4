#include "Platform/Sparkle/SUStandardVersionComparator.h"

#include <gtest/gtest.h>

namespace {

using platform::SUStandardVersionComparator;

// Each row is older < newer; both directions are checked so the order stays antisymmetric.
TEST(SUStandardVersionComparator, OrdersOlderBeforeNewer) {
    const struct {
        const char* older;
        const char* newer;
    } cases[] = {
        {"1.0", "1.1"},
        {"1.9", "1.10"},
        {"1.0b9", "1.0b10"},
        {"1.0a1", "1.0b1"},
        {"1.0b1", "1.0"},
        {"1.0rc", "1.0"},
        {"1.0pre1", "1.0"},
        {"1.0", "1.0.1"},
        {"1.0.0b1", "1.0"},
        {"1", "1.0.1"},
        {"1.0b1", "1.0.1"},
        {"3.3 (5847)", "3.3.1b1 (5902)"},
        {"201210251627", "201211051041"},
        {"99999999999999999999999", "100000000000000000000000"},
        {"1.0.18446744073709551615", "1.0.18446744073709551616"},
        {"", "1"},
        {"1.0-beta", "1.0.1"},
        {"1.0", "1.0-1"},
    };
    const auto& comparator = SUStandardVersionComparator::defaultComparator();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " < " + c.newer);
        EXPECT_EQ(comparator.compareVersion(c.older, c.newer), std::strong_ordering::less);
        EXPECT_EQ(comparator.compareVersion(c.newer, c.older), std::strong_ordering::greater);
    }
}

TEST(SUStandardVersionComparator, TreatsTrailingZerosAndLeadingZerosAsTheSame) {
    const struct {
        const char* a;
        const char* b;
    } cases[] = {
        {"1.0", "1.0"},      {"1.0", "1.0.0"}, {"1", "1.0.0.0"}, {"1.01", "1.1"},
        {"1.0b1", "1.0b01"}, {"", ""},         {"", "0"},        {"1.0 (5)", "1.0-(5)"},
    };
    const auto& comparator = SUStandardVersionComparator::defaultComparator();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " == " + c.b);
        EXPECT_EQ(comparator.compareVersion(c.a, c.b), std::strong_ordering::equal);
        EXPECT_EQ(comparator.compareVersion(c.b, c.a), std::strong_ordering::equal);
    }
}

}  // namespace
