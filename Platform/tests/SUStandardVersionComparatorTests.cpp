/*
 * Pins down how the comparator ranks version strings, using two tables: pairs that must differ and
 * pairs that are spelled differently but must rank the same. Each pair goes through the shared
 * default comparator in both directions, so a result that leans on argument order fails. The two
 * strings are put in the trace, so a failure names its pair.
 */
#include "Platform/Sparkle/SUStandardVersionComparator.h"

#include <gtest/gtest.h>

namespace {

using platform::SUStandardVersionComparator;

// Each row is older < newer; both directions are checked so the order stays antisymmetric. The
// rows include the update framework's own published comparison cases.
TEST(SUStandardVersionComparator, OrdersOlderBeforeNewer) {
    // Parts compare as numbers, not as text, which is why 1.9 comes before 1.10. A letter ranks
    // below a missing part and a further number above it: 1.0b1 < 1.0 < 1.0.1. Numbers may have
    // any length: 18446744073709551615 is the largest unsigned 64-bit value, and a comparator that
    // wrapped or clamped there would misplace the next one.
    const struct {
        const char* older;
        const char* newer;
    } cases[] = {
        {"1.0", "1.1"},
        {"1.1", "2.0"},
        {"0.0.1", "0.1"},
        {"0.1", "0.1.2"},
        {"1.9", "1.10"},
        {"1.5.5", "1.5.6a1"},
        {"1.1.0b1", "1.1.0b2"},
        {"1.1.1b2", "1.1.2b1"},
        {"1.1.1b2", "1.1.2a1"},
        {"1.0a1", "1.0b1"},
        {"0.9", "1.0a1"},
        {"1.0b", "1.0b2"},
        {"1.0b9", "1.0b10"},
        {"1.0b10", "1.0b11"},
        {"1.0b1", "1.0"},
        {"1.0b", "1.0"},
        {"1.0rc", "1.0"},
        {"1.0pre1", "1.0"},
        {"1.0", "1.0.1"},
        {"1.0.0b1", "1.0"},
        {"1", "1.0.1"},
        {"1.0b1", "1.0.1"},
        {"2.2.0b1", "2.2rc"},
        {"1.0 (1234)", "1.0 (1235)"},
        {"1.0b1 (1234)", "1.0 (1234)"},
        {"1.0b5 (1234)", "1.0b5 (1235)"},
        {"1.0b5 (1234)", "1.0.1b5 (1234)"},
        {"1.0.1b5 (1234)", "1.0.1b6 (1234)"},
        {"2.0.0.2429", "2.0.0.2430"},
        {"1.1.1.1818", "2.0.0.2430"},
        {"3.3 (5847)", "3.3.1b1 (5902)"},
        {"1.0", "1.0 (5)"},
        {"1.5.5-335d3e2", "1.5.6-b252311"},
        {"1.0-beta", "1.0.1"},
        {"201210251627", "201211051041"},
        {"99999999999999999999999", "100000000000000000000000"},
        {"1.0.18446744073709551615", "1.0.18446744073709551616"},
        {"", "1"},
    };
    const auto& comparator = SUStandardVersionComparator::defaultComparator();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " < " + c.newer);
        EXPECT_EQ(comparator.compareVersion(c.older, c.newer), std::strong_ordering::less);
        EXPECT_EQ(comparator.compareVersion(c.newer, c.older), std::strong_ordering::greater);
    }
}

// Zeros, the kind of separator and whatever follows a "-" make no difference.
TEST(SUStandardVersionComparator, TreatsEquivalentSpellingsAsTheSame) {
    // Trailing zero parts drop out even before a letter or a bracket, so 1.0pre1 equals 1.0.0pre1
    // and 3.3 (5847) equals 3.3.0 (5847). Since text after a dash does not count, two builds that
    // differ only in a commit there rank the same and neither is newer.
    const struct {
        const char* a;
        const char* b;
    } cases[] = {
        {"1.0", "1.0"},
        {"1.0", "1.0.0"},
        {"1", "1.0.0.0"},
        {"1.01", "1.1"},
        {"1.0b1", "1.0b01"},
        {"", ""},
        {"", "0"},
        {"201210251627.0", "201210251627"},
        {"1.1.1.1818", "1.1.1.1818.0"},
        {"1.0pre1", "1.0.0pre1"},
        {"1.0b1", "1.0.0b1"},
        {"3.3 (5847)", "3.3.0 (5847)"},
        {"3.3b1 (5902)", "3.3.0b1 (5902)"},
        {"1.0_1", "1.0.1"},
        {"1.0 (5)", "1.0.(5)"},
        {"1.5.5-335d3e2", "1.5.5-a655360"},
        {"1.5-335d3e2", "1.5.0-335d3e2"},
        {"1.0-x", "1.0"},
        {"1.0", "1.0-1"},
        {"2.7-rc.1+3", "2.7-rc.0+1"},
    };
    const auto& comparator = SUStandardVersionComparator::defaultComparator();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " == " + c.b);
        EXPECT_EQ(comparator.compareVersion(c.a, c.b), std::strong_ordering::equal);
        EXPECT_EQ(comparator.compareVersion(c.b, c.a), std::strong_ordering::equal);
    }
}

}  // namespace
