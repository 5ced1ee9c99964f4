/*
 * Finds the items of a feed by searching for literal tags, reads them into release records, and
 * puts new descriptions into the feed text. itemRanges does the cutting for both jobs: feedItems
 * turns each range into a FeedItem, and settingDescription replaces ranges in a copy of the feed
 * by their offsets. Those offsets refer to the original text, so the order of the replacements
 * matters. An item that lacks what a step needs is passed over and does not fail the feed.
 */
#include "PorvalisCore/Publishing/ListingFeed.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

#include "Platform/Text/WhiteSpace.h"
#include "PorvalisCore/Publishing/ListingReads.h"

namespace porvalis::Listing {
namespace {

constexpr std::string_view descriptionOpen = "<description>";
constexpr std::string_view descriptionClose = "</description>";

void removeAll(std::string& text, std::string_view marker) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.erase(at, marker.size());
}

// Every description, shortest match from its opening tag to the next closing tag, left to right.
// With `ownLine` only those that begin a line, taken together with the line break and the
// blanks before them, so that rewriting leaves no empty line behind.
void removeDescriptions(std::string& item, bool ownLine) {
    // Matches are looked for from here on, and the leftward scan for blanks never goes back past
    // it.
    std::size_t from = 0;
    while (true) {
        const auto open = item.find(descriptionOpen, from);
        if (open == std::string::npos) return;
        const auto close = item.find(descriptionClose, open + descriptionOpen.size());
        // An opening tag that is never closed ends the pass; the text from there on is kept.
        if (close == std::string::npos) return;
        auto start = open;
        if (ownLine) {
            while (start > from && (item[start - 1] == ' ' || item[start - 1] == '\t')) --start;
            // Something other than blanks stands before the tag on its line, so this pass steps
            // over the tag and leaves the description to the pass without ownLine.
            if (start == from || item[start - 1] != '\n') {
                from = open + 1;
                continue;
            }
            // Takes the line break before the tag as well. The break after the closing tag stays
            // and ends the previous line instead, and it is still there for a description on the
            // next line to find.
            --start;
        }
        item.erase(start, close + descriptionClose.size() - start);
        from = start;
    }
}

std::optional<std::string> rewritten(std::string item, const ReleaseNotes& notes) {
    // The order matters: the first pass removes whole lines, and the second takes the descriptions
    // that share a line with other text. Run first, the second would leave blank lines behind.
    removeDescriptions(item, true);
    removeDescriptions(item, false);
    constexpr std::string_view titleClose = "</title>";
    const auto title = item.find(titleClose);
    // There is no place to insert without a title. The removals above touched only this copy, so
    // the caller's item keeps its old description.
    if (title == std::string::npos) return std::nullopt;
    // Copies the blanks that begin the title's line, so a title indented by four spaces gets its
    // description on the next line with the same four. The closing tag itself is on that line and
    // is not blank, so the search for the end of the indentation finds a place.
    const auto lineBreak = item.rfind('\n', title);
    const auto lineStart = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    const auto indentEnd = item.find_first_not_of(" \t", lineStart);
    const auto indent = item.substr(lineStart, indentEnd - lineStart);
    item.insert(title + titleClose.size(),
                "\n" + indent + "<description><![CDATA[" + notes.html() + "]]></description>");
    return item;
}

}  // namespace

// The ranges come out in ascending order and never overlap, because each search starts where the
// last item ended; settingDescription relies on both. An item without a closing tag ends the list.
std::vector<ItemRange> itemRanges(std::string_view feedText) {
    constexpr std::string_view open = "<item>";
    constexpr std::string_view close = "</item>";
    std::vector<ItemRange> items;
    std::size_t from = 0;
    while (true) {
        const auto start = feedText.find(open, from);
        if (start == std::string_view::npos) break;
        const auto end = feedText.find(close, start + open.size());
        if (end == std::string_view::npos) break;
        const auto length = end + close.size() - start;
        items.push_back({start, length, std::string(feedText.substr(start, length))});
        from = start + length;
    }
    return items;
}

std::optional<std::string> elementText(std::string_view name, std::string_view itemText) {
    const auto openTag = "<" + std::string(name) + ">";
    const auto closeTag = "</" + std::string(name) + ">";
    const auto open = itemText.find(openTag);
    if (open == std::string_view::npos) return std::nullopt;
    const auto start = open + openTag.size();
    const auto close = itemText.find(closeTag, start);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(platform::WhiteSpace::trimSpacesAndNewlines(itemText.substr(start, close - start)));
}

std::optional<std::string> feedDay(std::string_view pubDate) {
    const icu::Locale posix("en_US_POSIX");
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat parser(icu::UnicodeString("EEE, dd MMM yyyy HH:mm:ss Z"), posix, status);
    icu::SimpleDateFormat day(icu::UnicodeString("yyyy-MM-dd"), posix, status);
    // ICU calls do nothing once the status holds a failure, so this one check covers both formats.
    if (U_FAILURE(status)) return std::nullopt;
    // Strict parsing refuses impossible dates such as day 32, which ICU would otherwise roll over
    // into the next month.
    parser.setLenient(false);
    parser.setTimeZone(*utc);
    day.setTimeZone(*utc);

    const auto text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(pubDate.data(), static_cast<std::int32_t>(pubDate.size())));
    icu::ParsePosition position(0);
    const UDate date = parser.parse(text, position);
    // The date must use up the whole text; anything left behind it gives none.
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
    icu::UnicodeString formatted;
    // Formatting in UTC can move the day: 23:30 on 2 December at -0500 is 04:30 on the 3rd, so the
    // result is "2025-12-03".
    day.format(date, formatted);
    std::string result;
    formatted.toUTF8String(result);
    return result;
}

std::vector<FeedItem> feedItems(std::string_view feedText) {
    std::vector<FeedItem> items;
    for (const auto& range : itemRanges(feedText)) {
        auto version = elementText("sparkle:shortVersionString", range.text);
        if (!version) continue;
        const auto buildText = elementText("sparkle:version", range.text);
        const auto build = buildText ? ListingReads::wholeNumber(*buildText) : std::nullopt;
        if (!build) continue;
        const auto pubDate = elementText("pubDate", range.text);
        auto date = pubDate ? feedDay(*pubDate) : std::nullopt;
        if (!date) continue;

        std::optional<std::vector<std::string>> description;
        // An item without a description element keeps an empty optional, which is distinct from a
        // description with no paragraphs. The CDATA markers are taken off first so that only the
        // HTML between them is converted.
        if (auto html = elementText("description", range.text)) {
            removeAll(*html, "<![CDATA[");
            removeAll(*html, "]]>");
            description = ReleaseNotes::fromHtml(*html).paragraphs;
        }
        items.push_back({std::move(*version), *build, std::move(*date), std::move(description)});
    }
    return items;
}

std::string settingDescription(std::string_view feedText, const std::map<std::string, ReleaseNotes>& notes) {
    std::string feed(feedText);
    const auto items = itemRanges(feedText);
    // From the last item back, so that each rewrite leaves the earlier ranges where they were.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const auto version = elementText("sparkle:shortVersionString", item->text);
        const auto found = version ? notes.find(*version) : notes.end();
        // Only a version with notes is needed here, so an item that feedItems skips for its date
        // or build can still be rewritten.
        if (found == notes.end()) continue;
        if (auto text = rewritten(item->text, found->second)) feed.replace(item->offset, item->length, *text);
    }
    return feed;
}

}  // namespace porvalis::Listing
