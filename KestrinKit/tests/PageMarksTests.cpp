/*
 * Checks the marks stamped on pages, from choosing the pages to placing the text. Free functions
 * in PageMarks do the calculation: which pages a mark covers, what its text says after filling,
 * how Bates and line numbers are formed, and where a slot puts the mark. The PageMark tests then
 * cover the stored form, in which the content is an object keyed by the name of its case. Reading
 * is strict about missing keys and wrong types but passes over unknown keys.
 */
#include "KestrinKit/Documents/PageMarks.h"

#include <gtest/gtest.h>

namespace {

using kestrin::PageMark;
namespace PageMarks = kestrin::PageMarks;

PageMark markOn(std::string pages) {
    auto mark = PageMark::pageNumber("{page}", PageMark::Slot::bottomCenter);
    mark.pages = std::move(pages);
    return mark;
}

TEST(PageMarks, PagesOfAMark) {
    using Indexes = std::vector<std::int64_t>;
    using Pages = std::optional<Indexes>;
    const struct {
        const char* pages;
        std::int64_t count;
        Pages expect;
    } cases[] = {
        {"", 3, Indexes{0, 1, 2}},   {" \t", 3, Indexes{0, 1, 2}},
        {"", 0, Indexes{}},          {" 3, 1-2, 2 ", 5, Indexes{0, 1, 2}},
        {"2-", 4, Indexes{1, 2, 3}}, {"9", 5, std::nullopt},
        {"5-2", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        // The text counts pages from 1, the result from 0, sorted and without repeats: 3, 1-2, 2
        // becomes 0, 1, 2. Blank text means every page, while a page past the end or a backwards
        // range gives nullopt.
        EXPECT_EQ(PageMarks::pages(markOn(c.pages), c.count), c.expect);
    }
}

TEST(PageMarks, ExpandFillsPlaceholdersInOrder) {
    const struct {
        const char* text;
        std::optional<std::string> label;
        const char* file;
        const char* expect;
    } cases[] = {
        {"Page {page} of {pages}", std::nullopt, "a.pdf", "Page 1 of 12"},
        {"Page {page} of {pages}", "iv", "a.pdf", "Page iv of 12"},
        {"No placeholders", std::nullopt, "a.pdf", "No placeholders"},
        {"{PAGE}", std::nullopt, "a.pdf", "{PAGE}"},
        {"{page}", "{date}", "a.pdf", "3 May"},
        {"{file}", std::nullopt, "{page}.pdf", "{page}.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Placeholders are filled one kind after another, so the order shows. {page} comes before
        // {date}, and a label that reads {date} is itself replaced by 3 May. {file} comes after
        // {page}, so a file named {page}.pdf keeps its name. Without a label, index 0 shows as 1.
        EXPECT_EQ(PageMarks::expand(c.text, 0, 12, "3 May", c.file, c.label), c.expect);
    }
}

TEST(PageMarks, BatesNumbers) {
    const struct {
        std::int64_t digits, start, offset;
        const char* prefix;
        const char* expect;
    } cases[] = {
        {6, 1, 0, "ABC", "ABC000001"},
        {6, 1, 41, "ABC", "ABC000042"},
        {20, 1, 0, "", "000000000001"},
        {0, 1, 0, "", "1"},
        {-3, 1, 0, "", "1"},
        {1, 42, 0, "", "42"},
        // The zeros go after the sign, so the text still reads as a number.
        {4, -5, 0, "", "-005"},
        {2, -5, 0, "", "-5"},
        {3, -12, 0, "X", "X-12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        // The number is start + offset, as in 1 + 41 = 42. The width is held between 1 and 12, so
        // 20 pads to twelve places. It is a minimum that counts the sign, and a longer number is
        // not cut.
        EXPECT_EQ(PageMarks::batesNumber(c.prefix, c.digits, c.start, "", c.offset), c.expect);
    }
    EXPECT_EQ(PageMarks::batesNumber("A", 3, 7, "-B", 0), "A007-B");
}

TEST(PageMarks, LineNumbers) {
    using Numbers = std::vector<PageMarks::LineNumber>;
    // Each pair is a line index from 0 and the number shown there, so with a step of 5 the index 4
    // shows 5.
    EXPECT_EQ(PageMarks::lineNumbers(12, 5, false, 0), (Numbers{{4, 5}, {9, 10}}));
    EXPECT_EQ(PageMarks::lineNumbers(12, 5, false, 8), (Numbers{{1, 10}, {6, 15}, {11, 20}}));
    EXPECT_EQ(PageMarks::lineNumbers(12, 5, true, 8), (Numbers{{4, 5}, {9, 10}}));
    // A step of 0 or less works as 1, so every line gets its number.
    EXPECT_EQ(PageMarks::lineNumbers(3, 0, false, 0), (Numbers{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(PageMarks::lineNumbers(2, -4, false, 0), (Numbers{{0, 1}, {1, 2}}));
    EXPECT_TRUE(PageMarks::lineNumbers(0, 1, false, 0).empty());
}

TEST(PageMarks, OriginOfEachSlot) {
    using Slot = PageMark::Slot;
    const struct {
        Slot slot;
        PageMarks::Point expect;
    } cases[] = {
        {Slot::topLeft, {36, 736}},     {Slot::topCenter, {256, 736}}, {Slot::topRight, {476, 736}},
        {Slot::middle, {256, 386}},     {Slot::bottomLeft, {36, 36}},  {Slot::bottomCenter, {256, 36}},
        {Slot::bottomRight, {476, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kestrin::caseText(c.slot));
        // y grows upwards from the bottom edge. For a 100 x 20 mark on a 612 x 792 page with
        // margin 36, the right x is 612 - 36 - 100 = 476, the top y is 792 - 36 - 20 = 736 and the
        // centre x is (612 - 100) / 2 = 256.
        EXPECT_EQ(PageMarks::origin(c.slot, {100, 20}, {612, 792}, 36), c.expect);
    }
}

TEST(PageMark, ReadyMadeMarksAndTheirJson) {
    const auto watermark = PageMark::watermark("DRAFT");
    const nlohmann::ordered_json json = watermark;
    // Pins the key names and their order as well as the values; the unnamed value of a case is
    // stored under _0.
    EXPECT_EQ(json.dump(),
              R"({"content":{"text":{"_0":"DRAFT"}},"role":"watermark","slot":"middle","size":72.0,)"
              R"("color":9051164,"opacity":0.18,"angle":45.0,"behind":true,"margin":36.0,"pages":""})");
    EXPECT_EQ(json.get<PageMark>(), watermark);

    const auto number = PageMark::pageNumber("{page}", PageMark::Slot::bottomRight);
    EXPECT_EQ(number.role, PageMark::Role::pageNumber);
    EXPECT_EQ(number.size, 10);
    EXPECT_EQ(number.color, 0x333333u);
    EXPECT_EQ(nlohmann::json(number)["color"], 3355443);
}

TEST(PageMark, EveryContentRoundTrips) {
    const PageMark::Content contents[] = {
        PageMark::Content::text("caf\u00e9 {page}"),
        PageMark::Content::bates("ABC", 6, 1, "-X"),
        PageMark::Content::lineNumbers(5, true),
        PageMark::Content::picture({0x89, 'P', 'N', 'G', 0, 0xff}, 0.5),
        PageMark::Content::picture({}, 1),
    };
    for (const auto& content : contents) {
        SCOPED_TRACE(nlohmann::json(content).dump());
        PageMark mark(content, PageMark::Role::header, PageMark::Slot::topLeft);
        mark.pages = "1-2";
        EXPECT_EQ(nlohmann::json(mark).get<PageMark>(), mark);
    }
    // Four bytes make eight Base64 characters, the last two being padding. Raw bytes such as the
    // 0xff above are not valid UTF-8 and could not go into JSON text directly.
    EXPECT_EQ(nlohmann::json(PageMark::Content::picture({1, 2, 3, 4}, 2))["picture"]["_0"], "AQIDBA==");
}

TEST(PageMark, ReadingRejectsBadInput) {
    const auto valid = nlohmann::json(PageMark::watermark("X"));
    // Changes one key in a copy of a valid mark, so a row can fail for that key alone.
    const auto with = [&](const char* key, nlohmann::json value) {
        auto json = valid;
        json[key] = std::move(value);
        return json;
    };
    auto missing = valid;
    missing.erase("margin");
    const struct {
        const char* name;
        nlohmann::json json;
    } cases[] = {
        {"missing key", missing},
        {"unknown role", with("role", "stamp")},
        {"unknown slot", with("slot", "left")},
        {"colour too large", with("color", 4294967296)},
        {"negative colour", with("color", -1)},
        {"behind as number", with("behind", 1)},
        {"bates without suffix", with("content", {{"bates", {{"prefix", ""}, {"digits", 1}, {"start", 1}}}})},
        {"picture not Base64", with("content", {{"picture", {{"_0", "A="}, {"scale", 1}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.json.get<PageMark>(), nlohmann::json::exception);
    }
    // This is the largest unsigned 32-bit value; the row with 4294967296 is one above it.
    EXPECT_EQ(with("color", 4294967295).get<PageMark>().color, 4294967295u);
    EXPECT_EQ(with("extra", 1).get<PageMark>(), PageMark::watermark("X"));
}

TEST(PageMark, ContentNeedsExactlyOneCaseKey) {
    const nlohmann::json both = {{"text", {{"_0", "a"}}},
                                 {"bates", {{"prefix", ""}, {"digits", 1}, {"start", 1}, {"suffix", ""}}}};
    const nlohmann::json neither = {{"other", 1}};
    for (const auto& json : {both, neither}) {
        try {
            json.get<PageMark::Content>();
            ADD_FAILURE() << json.dump();
        } catch (const nlohmann::json::type_error& error) {
            // The library puts its own prefix before the message, so the text is searched for
            // rather than compared whole.
            EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."),
                      std::string::npos);
        }
    }
    // Only known case names are counted: the first object has two, the second has none, and this
    // one has a single known name beside a stranger, so it reads.
    const nlohmann::json withStranger = {{"text", {{"_0", "a"}}}, {"other", 1}};
    EXPECT_EQ(withStranger.get<PageMark::Content>(), PageMark::Content::text("a"));
}

TEST(PageMark, EqualityComparesTextsCanonically) {
    auto a = PageMark::watermark("caf\u00e9");
    auto b = PageMark::watermark("cafe\u0301");
    EXPECT_EQ(a, b);
    b.opacity = 0.2;
    EXPECT_FALSE(a == b);
}

}  // namespace
