/*
 * Tests for the functions that read and edit an appcast feed as plain text, matching tags
 * literally instead of building an XML tree. The first tests cover the small steps: finding items,
 * taking an element's text and turning a date into a UTC day. The next cover feedItems, which
 * yields complete items and skips the rest. The last cover settingDescription, which writes notes
 * into the items of given versions and must leave other bytes alone, give the same text when run
 * twice, and write what feedItems can read back.
 */
#include <gtest/gtest.h>

#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingFeed.h"

namespace Listing = porvalis::Listing;
using porvalis::ReleaseNotes;

namespace {

std::string item(const std::string& body) {
    return "<item>\n" + body + "\n</item>";
}

// A complete item without a description. Its values, 1.2, 42 and 2025-12-01, are what the cases
// below expect wherever they do not change them.
const std::string plainItem = item(
    "<title>Version 1.2</title>\n"
    "<sparkle:shortVersionString>1.2</sparkle:shortVersionString>\n"
    "<sparkle:version>42</sparkle:version>\n"
    "<pubDate>Mon, 01 Dec 2025 10:00:00 +0000</pubDate>");

// Changes the first match in plainItem. The text must occur there: otherwise find returns npos and
// replace throws std::out_of_range. Callers pass ">1.2<" with its brackets so that the title,
// which also ends in 1.2, is not hit.
std::string withElement(const std::string& from, const std::string& to) {
    auto text = plainItem;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The two items are indented by different amounts, so new notes must follow their own item's
// title. The channel's own description comes before the items and must survive edits. The first
// date falls on the next day in UTC.
const std::string sampleFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Velvik</title>
    <description><![CDATA[<p>Velvik's feed</p>]]></description>
    <item>
        <title>Version 2.0</title>
        <description><![CDATA[<p>Old notes</p>]]></description>
        <sparkle:shortVersionString>2.0</sparkle:shortVersionString>
        <sparkle:version>20</sparkle:version>
        <pubDate>Tue, 02 Dec 2025 23:30:00 -0500</pubDate>
    </item>
    <item>
      <title>Version 1.9</title>
      <description><![CDATA[<p>Kept &amp; untouched</p>]]></description>
      <sparkle:shortVersionString>1.9</sparkle:shortVersionString>
      <sparkle:version>19</sparkle:version>
      <pubDate>Mon, 01 Dec 2025 10:00:00 +0000</pubDate>
    </item>
  </channel>
</rss>
)";

// Like withElement, but for a given text, and with the same need for a match.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

}  // namespace

// An item runs from the leftmost opening tag to the nearest closing tag, without counting nesting.
// The first starts after the 9 characters of "<channel>" and is 16 long; a space follows, so the
// second starts at 26. The leftover closing tag and the unclosed item at the end give no range.
TEST(ListingFeed, ItemsAreFoundLeftToRightAcrossLines) {
    const std::string text = "<channel><item>a\nb</item> <item><item>c</item></item><item>open";
    const auto items = Listing::itemRanges(text);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Listing::ItemRange{9, 16, "<item>a\nb</item>"}));
    EXPECT_EQ(items[1], (Listing::ItemRange{26, 20, "<item><item>c</item>"}));
    EXPECT_TRUE(Listing::itemRanges("no items").empty());
}

// A tag with an attribute, one in other letter case and one that is not closed all count as
// absent, giving nullopt instead of an empty string.
TEST(ListingFeed, ElementTextIsTrimmedAndNeedsExactTags) {
    const std::string text =
        "<title> A </title><sparkle:version>\n\t 42 \r\n</sparkle:version>"
        "<description type=\"html\">x</description><pubDate>never closed";
    EXPECT_EQ(Listing::elementText("sparkle:version", text), "42");
    EXPECT_EQ(Listing::elementText("title", text), "A");
    EXPECT_EQ(Listing::elementText("description", text), std::nullopt);
    EXPECT_EQ(Listing::elementText("pubDate", text), std::nullopt);
    EXPECT_EQ(Listing::elementText("Title", text), std::nullopt);
}

// The offset decides the day: 23:30 at -0500 is 04:30 UTC on the next day, and 00:30 at +0100 is
// 23:30 on the day before. A date without an offset, with a month name that is not English, or
// with text after it gives nullopt.
TEST(ListingFeed, FeedDayIsTheUtcDay) {
    const struct {
        const char* text;
        std::optional<std::string> day;
    } cases[] = {
        {"Mon, 01 Dec 2025 10:00:00 +0000", "2025-12-01"},
        {"Tue, 02 Dec 2025 23:30:00 -0500", "2025-12-03"},
        {"Wed, 03 Dec 2025 00:30:00 +0100", "2025-12-02"},
        {"Thu, 01 Jan 2026 04:59:59 +0500", "2025-12-31"},
        {"2025-12-01", std::nullopt},
        {"Mon, 01 Dec 2025 10:00:00", std::nullopt},
        {"Mon, 01 Dez 2025 10:00:00 +0000", std::nullopt},
        {"Mon, 01 Dec 2025 10:00:00 +0000 trailing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Listing::feedDay(c.text), c.day);
    }
}

// An item needs a version, a readable date and a build that fits a signed 64-bit number;
// 9223372036854775808 is one too many. Notes have three outcomes to keep apart: nullopt when no
// plain description tag is found, an empty list when it has no paragraphs, and an empty string for
// an empty paragraph. Entities are decoded once, so "&amp;lt;" becomes "&lt;" and not "<".
TEST(ListingFeed, ReadsItemsAndSkipsIncompleteOnes) {
    const struct {
        const char* name;
        std::string item;
        // Empty when the item must be skipped.
        std::optional<Listing::FeedItem> expect;
    } cases[] = {
        {"plain", plainItem, Listing::FeedItem{"1.2", 42, "2025-12-01", std::nullopt}},
        {"version trimmed", withElement(">1.2<", ">\n   1.2 \n   <"),
         Listing::FeedItem{"1.2", 42, "2025-12-01", std::nullopt}},
        {"signed build", withElement(">42<", ">+42<"),
         Listing::FeedItem{"1.2", 42, "2025-12-01", std::nullopt}},
        {"build with letters", withElement(">42<", ">42a<"), std::nullopt},
        {"empty build", withElement(">42<", "><"), std::nullopt},
        {"build too large", withElement(">42<", ">9223372036854775808<"), std::nullopt},
        {"no pubDate", withElement("<pubDate>Mon, 01 Dec 2025 10:00:00 +0000</pubDate>", ""), std::nullopt},
        {"unreadable pubDate", withElement("Mon, 01 Dec", "Monday 1 December"), std::nullopt},
        {"no version", withElement("<sparkle:shortVersionString>1.2</sparkle:shortVersionString>", ""),
         std::nullopt},
        {"version with an attribute",
         withElement("<sparkle:shortVersionString>", "<sparkle:shortVersionString a=\"1\">"), std::nullopt},
        {"paragraphs in character data",
         withElement(
             "</pubDate>",
             "</pubDate>\n<description><![CDATA[<p>Faster &amp; smaller.</p><p></p>]]></description>"),
         Listing::FeedItem{"1.2", 42, "2025-12-01", std::vector<std::string>{"Faster & smaller.", ""}}},
        {"entities",
         withElement(
             "</pubDate>",
             "</pubDate><description><p> &lt;b&gt; &quot;x&quot; &#39;y&#39; &amp;lt; </p></description>"),
         Listing::FeedItem{"1.2", 42, "2025-12-01", std::vector<std::string>{" <b> \"x\" 'y' &lt; "}}},
        {"text without paragraphs",
         withElement("</pubDate>", "</pubDate><description>Just text</description>"),
         Listing::FeedItem{"1.2", 42, "2025-12-01", std::vector<std::string>{}}},
        {"description with an attribute",
         withElement("</pubDate>", "</pubDate><description type=\"html\"><p>Hidden</p></description>"),
         Listing::FeedItem{"1.2", 42, "2025-12-01", std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain item after each case shows that a bad item is skipped without ending the read,
        // and that nothing from one item leaks into the next.
        const auto items = Listing::feedItems("<channel>" + c.item + plainItem + "</channel>");
        auto expect = std::vector<Listing::FeedItem>{};
        if (c.expect) expect.push_back(*c.expect);
        expect.push_back({"1.2", 42, "2025-12-01", std::nullopt});
        EXPECT_EQ(items, expect);
    }
    EXPECT_TRUE(Listing::feedItems("<channel><title>Empty</title></channel>").empty());
}

// Comparing the whole feed shows that the channel's description and item 1.9 keep their bytes.
TEST(ListingFeed, WritesEscapedNotesOnTheTitlesIndentationAndReadsThemBack) {
    const ReleaseNotes notes{{"Faster & <smaller> \"really\"", "It's done"}};
    const auto written = Listing::settingDescription(sampleFeed, {{"2.0", notes}});

    const auto expect =
        replaced(sampleFeed, "<description><![CDATA[<p>Old notes</p>]]></description>",
                 "<description><![CDATA[<p>Faster &amp; &lt;smaller&gt; &quot;really&quot;</p>"
                 "<p>It&#39;s done</p>]]></description>");
    EXPECT_EQ(written, expect);
    // Writing the same notes again must replace the description, not add a second one or shift the
    // whitespace.
    EXPECT_EQ(Listing::settingDescription(written, {{"2.0", notes}}), written);

    const auto items = Listing::feedItems(written);
    ASSERT_EQ(items.size(), 2u);
    // The notes come back as the original paragraphs, so escaping on write and decoding on read
    // must stay exact opposites.
    EXPECT_EQ(items[0], (Listing::FeedItem{"2.0", 20, "2025-12-03", notes.paragraphs}));
    EXPECT_EQ(items[1],
              (Listing::FeedItem{"1.9", 19, "2025-12-01", std::vector<std::string>{"Kept & untouched"}}));
}

// The title is the anchor for the new description. Without one the item is left whole, and its old
// description stays too.
TEST(ListingFeed, ItemsWithoutNotesOrTitleKeepTheirBytes) {
    const ReleaseNotes notes{{"New"}};
    EXPECT_EQ(Listing::settingDescription(sampleFeed, {{"3.0", notes}}), sampleFeed);
    EXPECT_EQ(Listing::settingDescription("<rss>no items</rss>", {{"2.0", notes}}), "<rss>no items</rss>");

    const auto untitled = replaced(sampleFeed, "<title>Version 2.0</title>", "<name>Version 2.0</name>");
    EXPECT_EQ(Listing::settingDescription(untitled, {{"2.0", notes}}), untitled);
}

// Plain descriptions in the item are removed, however many there are and on whichever side of the
// title, and one new description goes on its own line after the title, with that line's
// indentation. A description with an attribute is not matched, so it stays behind the new one.
TEST(ListingFeed, DescriptionsAreReplacedWhereverTheyStand) {
    const ReleaseNotes notes{{"New"}};
    const std::string fresh = "<description><![CDATA[<p>New</p>]]></description>";
    const struct {
        const char* name;
        std::string item;
        std::string expect;
    } cases[] = {
        {"on the title's line, tab indented",
         "<item>\n\t<title>T</title><description>Old</description>\n"
         "\t<sparkle:shortVersionString>2.0</sparkle:shortVersionString>\n</item>",
         "<item>\n\t<title>T</title>\n\t" + fresh +
             "\n\t<sparkle:shortVersionString>2.0</sparkle:shortVersionString>\n</item>"},
        {"several, before the title and across lines",
         "<item>\n  <description>A\n  B</description>\n  <title>T</title>\n  <description>C</description>"
         "<sparkle:shortVersionString>2.0</sparkle:shortVersionString></item>",
         "<item>\n  <title>T</title>\n  " + fresh +
             "<sparkle:shortVersionString>2.0</sparkle:shortVersionString></item>"},
        {"one with an attribute is not seen",
         "<item><title>T</title>\n<description type=\"html\">Old</description>"
         "<sparkle:shortVersionString>2.0</sparkle:shortVersionString></item>",
         "<item><title>T</title>\n" + fresh +
             "\n<description "
             "type=\"html\">Old</description><sparkle:shortVersionString>2.0</sparkle:shortVersionString></"
             "item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A description outside the items, which must not be taken for one of theirs.
        const auto before = "<channel><description>Channel</description>\n";
        const auto written = Listing::settingDescription(before + c.item + "</channel>", {{"2.0", notes}});
        EXPECT_EQ(written, before + c.expect + "</channel>");
        // Also covers the attribute case, where the second run must replace the description added
        // by the first and still pass over the old one.
        EXPECT_EQ(Listing::settingDescription(written, {{"2.0", notes}}), written);
    }
}
