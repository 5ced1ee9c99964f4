/*
 * Checks how byte counts, percentages, size changes and lists of names are turned into text for
 * different locales. The locale is a setting shared by the whole formatter, so the tests set it
 * before formatting, and the fixture puts it back to United States English afterwards. The wording
 * around a number stays English even where the number follows German rules.
 */
#include "KestrinKit/Text/Formatting.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/ScopedEnv.h"

namespace Formatting = kestrin::Formatting;

namespace {

// A no-break space, which German puts between a number and its percent sign. It is a plain
// character pointer, so an expected text has to start from a std::string before this can be added.
constexpr auto nbsp = "\u00A0";

// English lookups; each case names the formatting locale it runs in.
class FormattingFixture : public ::testing::Test {
protected:
    // Runs after each test, so a locale set by one test does not reach the next, and the check of
    // the starting locale holds in any test order.
    ~FormattingFixture() override { Formatting::setLocale(icu::Locale("en_US")); }
    support::ScopedEnv env{{"LC_ALL", "C"}};
};

}  // namespace

TEST_F(FormattingFixture, LocaleStartsAsUnitedStatesEnglish) {
    EXPECT_STREQ(Formatting::locale().getName(), "en_US");
}

// Kilobytes show no decimals, megabytes up to one and gigabytes up to two. The unit is settled
// after rounding: 999,499 stays at 999 KB, while 999,999 would round to 1000 KB and becomes 1 MB.
// Zero is shown in KB, not in bytes.
TEST_F(FormattingFixture, Bytes) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* locale;
        std::int64_t count;
        std::string expect;
    } cases[] = {
        {"en_US", 0, "0 KB"},
        {"de_DE", 0, "0 KB"},
        {"en_US", 1, "1 byte"},
        {"en_US", 999, "999 bytes"},
        {"en_US", 1000, "1 KB"},
        {"en_US", 2000, "2 KB"},
        {"en_US", 1500, "2 KB"},
        {"en_US", 999'499, "999 KB"},
        {"en_US", 999'999, "1 MB"},
        {"en_US", 1'500'000, "1.5 MB"},
        {"en_US", 12'345'678, "12.3 MB"},
        {"en_US", 4'567'890'123, "4.57 GB"},
        {"en_US", -2000, "-2 KB"},
        {"en_US", max, "9,223.37 PB"},
        {"en_GB", 1'500'000, "1.5 MB"},
        {"en_GB", 2000, "2 KB"},
        // German units take a plain space, so " kB" is still found and replaced.
        {"de_DE", 1'500'000, "1,5 MB"},
        {"de_DE", 2000, "2 KB"},
        {"de_DE", 999, "999 Byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.count));
        Formatting::setLocale(icu::Locale(c.locale));
        EXPECT_EQ(Formatting::bytes(c.count), c.expect);
    }
}

TEST_F(FormattingFixture, Percent) {
    const struct {
        const char* locale;
        // Already a percentage, not a fraction, so 25 gives 25% with no scaling.
        std::int64_t percentage;
        std::string expect;
    } cases[] = {
        {"en_US", 0, "0%"},
        {"en_US", 25, "25%"},
        {"en_US", 100, "100%"},
        {"en_US", 250, "250%"},
        {"en_US", 12345, "12,345%"},
        {"en_GB", 25, "25%"},
        {"de_DE", 25, std::string("25") + nbsp + "%"},
        {"de_DE", 12345, std::string("12.345") + nbsp + "%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.percentage));
        Formatting::setLocale(icu::Locale(c.locale));
        EXPECT_EQ(Formatting::percent(c.percentage), c.expect);
    }
}

// An old size of zero or less has no meaningful ratio and gives no text. Otherwise the change is
// rounded to whole percent, halves away from zero: 1000 to 1005 is 0.5% and reads as 1% larger,
// 1000 to 1004 is 0.4% and reads as the same size.
TEST_F(FormattingFixture, SizeChange) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // Going from 1 to this value is a change of min - 1, which does not fit in 64 bits, and
    // neither does the growth to max once multiplied by 100. The expected texts show such results
    // to 16 significant digits.
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* name;
        std::int64_t oldSize, newSize;
        std::optional<std::string> expect;
    } cases[] = {
        {"old size 0", 0, 100, std::nullopt},
        {"negative old size", -5, 100, std::nullopt},
        {"0.4% rounds to the same", 1000, 1004, "About the same size"},
        {"0.5% rounds away from zero", 1000, 1005, "1% larger"},
        {"-0.5% rounds away from zero", 1000, 995, "1% smaller"},
        {"three quarters smaller", 1000, 250, "75% smaller"},
        {"gone", 1000, 0, "100% smaller"},
        {"doubled", 1000, 2000, "100% larger"},
        {"largest growth", 1, max, "922,337,203,685,477,600,000% larger"},
        {"largest fall", 1, min, "922,337,203,685,477,600,000% smaller"},
    };
    Formatting::setLocale(icu::Locale("en_US"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Formatting::sizeChange(c.oldSize, c.newSize), c.expect);
    }
    Formatting::setLocale(icu::Locale("de_DE"));
    EXPECT_EQ(Formatting::sizeChange(1000, 250), std::string("75") + nbsp + "% smaller");
}

TEST_F(FormattingFixture, ConjunctionLists) {
    const std::vector<std::string> none, one{"Alpha"}, two{"Alpha", "Beta"}, three{"Alpha", "Beta", "Gamma"};
    const struct {
        const char* locale;
        // A reference to one of the vectors above, which therefore have to outlive the table.
        const std::vector<std::string>& names;
        std::string expect;
    } cases[] = {
        {"en_US", none, ""},
        {"en_US", one, "Alpha"},
        {"en_US", two, "Alpha and Beta"},
        {"en_US", three, "Alpha, Beta, and Gamma"},
        {"en_GB", three, "Alpha, Beta and Gamma"},
        {"de_DE", three, "Alpha, Beta und Gamma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.names.size()));
        Formatting::setLocale(icu::Locale(c.locale));
        EXPECT_EQ(Formatting::list(c.names), c.expect);
    }
}
