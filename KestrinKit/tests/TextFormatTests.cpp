/*
 * Checks that fill puts arguments into a format's placeholders, by order or by position, and gives
 * no text at all when format and arguments do not fit. The cases run through one table that holds
 * the format, the arguments and the expected result.
 */
#include "KestrinKit/Text/TextFormat.h"

#include <gtest/gtest.h>

#include <vector>

using kestrin::FormatArgument;
using kestrin::TextFormat::fill;

TEST(TextFormat, FillsPlaceholdersByOrderAndPosition) {
    const std::vector<FormatArgument> nameAndCount{std::string("Porvalis"), std::int64_t{-3}};
    const struct {
        const char* name;
        const char* format;
        std::vector<FormatArgument> arguments;
        // An empty optional means that the whole fill failed; a partly filled text is never
        // expected.
        std::optional<std::string> expect;
    } cases[] = {
        {"in order", "Step %lld of %lld", {std::int64_t{2}, std::int64_t{5}}, "Step 2 of 5"},
        {"text and number", "%@ has %lld", nameAndCount, "Porvalis has -3"},
        {"positions swap the order", "%2$lld für %1$@", nameAndCount, "-3 für Porvalis"},
        {"one position twice", "%1$@ and %1$@", nameAndCount, "Porvalis and Porvalis"},
        {"percent sign", "100%% of %@", nameAndCount, "100% of Porvalis"},
        {"no placeholders", "Plain", {}, "Plain"},
        {"a text argument is not re-read as a format", "%@", {std::string("%lld %@")}, "%lld %@"},
        {"text where a number stands", "%@ of %@", {std::int64_t{1}, std::int64_t{2}}, std::nullopt},
        {"number where a text stands", "%lld", {std::string("x")}, std::nullopt},
        {"more placeholders than arguments", "%@ %@", {std::string("x")}, std::nullopt},
        {"position past the arguments", "%3$@", nameAndCount, std::nullopt},
        {"position zero", "%0$@", nameAndCount, std::nullopt},
        {"huge position", "%99999999999999999999$@", nameAndCount, std::nullopt},
        {"unknown specifier", "%d items", {std::int64_t{1}}, std::nullopt},
        {"C text specifier", "%s", {std::string("x")}, std::nullopt},
        {"lone percent at the end", "50%", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Positions start at one, so zero fails just like a position past the end. The 20-digit
        // position is larger than a 64-bit integer can hold and must fail rather than wrap round
        // to a valid one.
        EXPECT_EQ(fill(c.format, c.arguments), c.expect);
    }
}
