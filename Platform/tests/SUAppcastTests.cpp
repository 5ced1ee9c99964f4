/*
 * Feeds literal XML to SUAppcast::parse and checks the items that come back, or the SUError thrown
 * when the text is no feed. The cases share no state: each parses its own string, and expected
 * dates are built from Unix seconds through utc. Size checks are fatal assertions because the
 * lines after them index into the item list.
 */
#include <gtest/gtest.h>

#include "Platform/Sparkle/SUAppcast.h"
#include "Platform/Sparkle/SUError.h"

namespace {

using platform::SUAppcast;

// Takes seconds since the Unix epoch. The conversion to the clock's own tick is unchecked, so pass
// only values the clock can hold.
std::chrono::system_clock::time_point utc(std::int64_t seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

// Four items go in and three come out: the one with neither a version element nor a version
// attribute is dropped, and the rest keep feed order, so index 2 is the item with build 180.
TEST(SUAppcast, ReadsItemsWithVersionsAsElementsOrEnclosureAttributes) {
    const auto appcast = SUAppcast::parse(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Feed</title>
    <item>
      <title>Version 2.0</title>
      <description><![CDATA[<p>Notes</p>]]></description>
      <pubDate>Wed, 09 Jan 2019 11:00:00 +0100</pubDate>
      <sparkle:version>200</sparkle:version>
      <sparkle:shortVersionString>2.0</sparkle:shortVersionString>
      <sparkle:minimumSystemVersion>10.13</sparkle:minimumSystemVersion>
      <enclosure url="https://example.com/App-2.0.zip" length="1234" type="application/octet-stream"
                 sparkle:edSignature="c2ln" />
    </item>
    <item>
      <pubDate>9 Jan 2019 10:00 GMT</pubDate>
      <enclosure url="https://example.com/App-1.9.dmg" sparkle:version=" 190 " sparkle:shortVersionString="1.9"
                 sparkle:installationType="package" length="x"/>
    </item>
    <item><title>no version</title><enclosure url="https://example.com/x.zip"/></item>
    <item><sparkle:version>180</sparkle:version><pubDate>yesterday</pubDate></item>
  </channel>
</rss>)");
    ASSERT_EQ(appcast.items.size(), 3u);

    const auto& first = appcast.items[0];
    EXPECT_EQ(first.versionString, "200");
    EXPECT_EQ(first.displayVersionString, "2.0");
    EXPECT_EQ(first.title, "Version 2.0");
    EXPECT_EQ(first.itemDescription, "<p>Notes</p>");
    // The feed says 11:00 at +0100, so the offset is subtracted to give 10:00 UTC. The second item
    // writes the same instant as 10:00 GMT, without weekday or seconds, and must give the same
    // number.
    EXPECT_EQ(first.date, utc(1547028000));  // 10:00 UTC
    EXPECT_EQ(first.minimumSystemVersion, "10.13");
    // Fatal, since the next line dereferences the optional.
    ASSERT_TRUE(first.fileURL);
    EXPECT_EQ(first.fileURL->absoluteString(), "https://example.com/App-2.0.zip");
    EXPECT_EQ(first.contentLength, 1234u);
    EXPECT_EQ(first.mimeType, "application/octet-stream");
    EXPECT_EQ(first.edSignature, "c2ln");
    EXPECT_EQ(first.installationType, std::nullopt);

    const auto& second = appcast.items[1];
    // The attribute is " 190 " in the feed, so surrounding blanks are trimmed.
    EXPECT_EQ(second.versionString, "190");
    EXPECT_EQ(second.displayVersionString, "1.9");
    EXPECT_EQ(second.date, utc(1547028000));
    // A length of "x" is not a number and reads as 0; the item itself is kept.
    EXPECT_EQ(second.contentLength, 0u);
    EXPECT_EQ(second.installationType, "package");
    EXPECT_EQ(second.edSignature, std::nullopt);

    const auto& third = appcast.items[2];
    EXPECT_EQ(third.displayVersionString, "180");  // the build stands in for a missing display version
    // An unreadable date such as "yesterday" costs the item only its date.
    EXPECT_EQ(third.date, std::nullopt);
    EXPECT_EQ(third.fileURL, std::nullopt);
}

// Binds the namespace URI to su instead of sparkle, so a parser that compared literal "sparkle:"
// names would find no version and drop the item.
TEST(SUAppcast, FollowsTheNameSpaceWhateverItsPrefix) {
    const auto appcast =
        SUAppcast::parse(R"(<rss xmlns:su="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><item><su:version>7</su:version><enclosure url="https://e.com/a.zip" su:edSignature="AA=="/></item></channel></rss>)");
    ASSERT_EQ(appcast.items.size(), 1u);
    EXPECT_EQ(appcast.items[0].versionString, "7");
    EXPECT_EQ(appcast.items[0].edSignature, "AA==");
}

// Years beyond four digits or the clock's range read as no date, never as an overflowed one.
TEST(SUAppcast, DatesOutsideTheClocksRangeAreNone) {
    const struct {
        const char* date;
        std::optional<std::chrono::system_clock::time_point> expected;
    } cases[] = {
        {"Fri, 01 Jan 2100 00:00:00 +0000", utc(4102444800)},
        {"Fri, 01 Jan 9999 00:00:00 +0000", std::nullopt},
        {"Fri, 01 Jan 2147483647 00:00:00 +0000", std::nullopt},
        {"Fri, 01 Jan -2147483648 00:00:00 +0000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const auto feed = SUAppcast::parse(
            std::string(
                R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>)") +
            "<item><sparkle:version>2</sparkle:version><pubDate>" + c.date +
            "</pubDate></item></channel></rss>");
        ASSERT_EQ(feed.items.size(), 1u);
        // The item must survive with its version even when its date is refused, hence the size
        // check before this comparison.
        EXPECT_EQ(feed.items.front().date, c.expected);
    }
}

TEST(SUAppcast, RefusesWhatIsNotAFeed) {
    // In order: empty text, text that is not XML, well-formed XML with another root, an rss root
    // whose item sits outside a channel, and a feed cut off before its closing tags.
    for (const char* text : {"", "not xml", "<html><body/></html>", "<rss><item/></rss>", "<rss><channel>"}) {
        SCOPED_TRACE(text);
        try {
            SUAppcast::parse(text);
            // Reached only if parse returns.
            ADD_FAILURE() << "parsed";
        } catch (const platform::SUError& error) {
            EXPECT_EQ(error.code(), platform::SUError::appcastParse);
            EXPECT_EQ(error.domain(), platform::SUError::sparkleDomain);
        }
    }
}

}  // namespace
