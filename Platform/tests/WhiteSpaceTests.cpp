/*
 * Checks two trims of UTF-8 text on the same inputs: one stops at line breaks, the other takes
 * them too.
 */
#include "Platform/Text/WhiteSpace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace WhiteSpace = platform::WhiteSpace;

TEST(WhiteSpace, TrimsSpacesAloneOrWithLineBreaks) {
    const struct {
        const char* name;
        std::string text;
        // Of a space, a tab and a newline, this trim leaves the newline, while the other leaves
        // nothing.
        std::string spaces;
        std::string both;
    } cases[] = {
        {"ASCII", " \tab c\t ", "ab c", "ab c"},
        {"no-break and ideographic spaces", "\xC2\xA0\xE3\x80\x80x\xE2\x80\x83", "x", "x"},
        {"line breaks", "\r\n x \n", "\r\n x \n", "x"},
        {"NEL, LS and PS", "\xC2\x85x\xE2\x80\xA8\xE2\x80\xA9", "\xC2\x85x\xE2\x80\xA8\xE2\x80\xA9", "x"},
        {"zero-width space is no white space", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},
        {"an invalid byte ends the trim", " \xFF ", "\xFF", "\xFF"},
        {"only white space", " \t\n", "\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Trimming has to go by whole characters, as most of the cases' spaces take several bytes.
        EXPECT_EQ(WhiteSpace::trimSpaces(c.text), c.spaces);
        EXPECT_EQ(WhiteSpace::trimSpacesAndNewlines(c.text), c.both);
    }
}

}  // namespace
