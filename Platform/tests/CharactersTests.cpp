/*
 * Checks the splitting of UTF-8 text into user-perceived characters: counting them, cutting a
 * prefix, finding the start of the last one and walking through them. A table fixes the expected
 * answers for chosen texts, then counts and prefixes of 20000 generated texts are compared with
 * ICU's character break iterator. For that comparison, iteratorEnds lists the byte offset after
 * each character, and utf8 encodes the code points the generator draws.
 */
#include "Platform/Text/Characters.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Characters;

// The fast path for plain texts and the break iterator must agree on where characters end.
TEST(Characters, CountsPrefixesAndLastStarts) {
    // Counts are in characters but lastStart is a byte offset. In the flag case, two regional
    // indicators of four bytes each form one character, so the exclamation mark is the second and
    // starts at byte 8. The last case's literal is split because \xFFb would be read as one hex
    // escape.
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
        // Asking for more characters than there are gives the whole text.
        EXPECT_EQ(Characters::prefix(c.text, 100), c.text);
        EXPECT_EQ(Characters::lastStart(c.text), c.lastStart);
        std::int64_t walked = 0;
        // The walk ends on an empty piece, so every character before the end must be non-empty, an
        // invalid byte included.
        Characters walk(c.text);
        while (!walk.next().empty()) ++walked;
        EXPECT_EQ(walked, c.count);
    }
}

// Where the break iterator puts the ends of a text's characters.
std::vector<std::size_t> iteratorEnds(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // The UText refers to the bytes of text without copying them, so text must outlive it. Its
    // native indexes are byte offsets, which is why the ends can be compared with string sizes.
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    breaks->setText(utext, status);
    EXPECT_TRUE(U_SUCCESS(status));
    std::vector<std::size_t> ends;
    // The first next() already gives the end of the first character, not 0. An empty text gives
    // DONE at once and so an empty list, whose size matches a count of 0.
    for (auto end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next())
        ends.push_back(static_cast<std::size_t>(end));
    utext_close(utext);
    return ends;
}

// Encodes without checking its input, so the caller must pass neither surrogates nor values above
// 0x10FFFF. Example for two bytes: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29, giving
// 0xA9.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Counting and cutting without the break iterator, where a text allows it, must agree with the
// iterator on every text: random ones drawn from every kind of code point that joins or stands
// alone (marks, jamo, regional indicators, emoji sequences, viramas, prepended signs, controls)
// and from invalid bytes.
TEST(Characters, AgreeWithTheBreakIteratorOnRandomTexts) {
    // Both ends of a range are included, and a pair of equal values gives one code point. CR and
    // LF have entries of their own so that they meet often enough to test their joining.
    const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x20, 0x7E},       {'\r', '\r'},       {'\n', '\n'},       {0x00, 0x1F},     {0xA0, 0x2FF},
        {0x300, 0x36F},     {0x370, 0x3FF},     {0x400, 0x52F},     {0x591, 0x5F4},   {0x600, 0x6FF},
        {0x900, 0x97F},     {0xE00, 0xE5B},     {0x1100, 0x11FF},   {0x200B, 0x206F}, {0x3000, 0x30FF},
        {0x4E00, 0x4E40},   {0xAC00, 0xAC40},   {0xFE00, 0xFE0F},   {0xFFF0, 0xFFFF}, {0x1F1E6, 0x1F1FF},
        {0x1F300, 0x1F3FF}, {0x1F600, 0x1F64F}, {0xE0020, 0xE007F},
    };
    // In order: a byte UTF-8 never uses, a lone continuation byte, a cut-off sequence, an overlong
    // form, an encoded surrogate and a value above U+10FFFF.
    const std::vector<std::string> invalid = {"\xFF",     "\x80",         "\xE2\x82",
                                              "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    // The fixed seed makes every run test the same texts, so a failure can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        // Most texts from one script or two, as catalog texts are; some from everything.
        const std::size_t first = random() % ranges.size();
        const std::size_t second = random() % ranges.size();
        const bool mixed = random() % 4 == 0;
        for (int i = 0; i < length; ++i) {
            if (random() % 50 == 0) {
                text += invalid[random() % invalid.size()];
                continue;
            }
            // A mixed text, one in four, picks a range anew for each code point. Otherwise about a
            // third come from the second range and the rest from the first.
            const auto& [low, high] =
                ranges[mixed ? random() % ranges.size() : (random() % 3 == 0 ? second : first)];
            // The + 1 makes the high end reachable and keeps the divisor at 1, not 0, for a range
            // of a single code point.
            text += utf8(low + static_cast<char32_t>(random() % (high - low + 1)));
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        const auto ends = iteratorEnds(text);
        ASSERT_EQ(Characters::count(text), static_cast<std::int64_t>(ends.size()));
        // Runs from -1 to one past the number of characters, so both out-of-range sides are
        // tested: zero or less must give an empty prefix, too many the whole text. In between,
        // ends[count - 1] is the offset where character number count ends.
        for (std::int64_t count = -1; count <= static_cast<std::int64_t>(ends.size()) + 1; ++count) {
            const std::size_t end =
                count <= 0 ? 0
                           : (count > static_cast<std::int64_t>(ends.size()) ? text.size() : ends[count - 1]);
            ASSERT_EQ(Characters::prefix(text, count), text.substr(0, end)) << count;
        }
    }
}

}  // namespace
