#include "Platform/Text/Characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Characters;

// The fast path for plain texts and the break iterator must agree on where characters end.
TEST(Characters, CountsPrefixesAndLastStarts) {
    const struct {
        const char* name;
        std::string text;
        std::int64_t count;
        std::string firstTwo;
        std::size_t lastStart;
    } cases[] = {
        {"empty", "", 0, "", 0},
        {"plain", "abc", 3, "ab", 2},
        {"CR LF is one", "a\r\nb", 3, "a\r\n", 3},
        {"LF CR are two", "\n\r", 2, "\n\r", 1},
        {"combining accent", "e\xCC\x81x", 2, "e\xCC\x81x", 3},
        {"flag of two regional indicators", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA!", 2,
         "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA!", 8},
        {"Latin-1 letters", "\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t", 3},
        {"invalid byte",
         "a\xFF"
         "b",
         3, "a\xFF", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Characters::count(c.text), c.count);
        EXPECT_EQ(Characters::prefix(c.text, 2), c.firstTwo);
        EXPECT_EQ(Characters::prefix(c.text, 100), c.text);
        EXPECT_EQ(Characters::lastStart(c.text), c.lastStart);
        std::int64_t walked = 0;
        Characters walk(c.text);
        while (!walk.next().empty()) ++walked;
        EXPECT_EQ(walked, c.count);
    }
}

}  // namespace
