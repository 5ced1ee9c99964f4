/*
 * Turns the text of an update feed into a list of items. The parser loads the XML, learns which
 * prefix the feed uses for sparkle names, then reads each item of the channel, with the helpers
 * above it trimming text and converting numbers and dates. The helpers share no state; the prefix
 * is found once and passed along inside the names. Text that is no feed at all throws, while an
 * optional field that is missing or malformed leaves only that field empty.
 */
#include "Platform/Sparkle/SUAppcast.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "Platform/Sparkle/SUError.h"

namespace platform {
namespace {

// Compared character by character as an identifier; nothing is loaded from it.
constexpr const char* sparkleNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";

// Only the view is narrowed, and the copy is made at the end; text that is all white space gives
// an empty string.
std::string trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The prefix a feed binds to the sparkle name space; feeds almost always call it "sparkle".
std::string sparklePrefix(const pugi::xml_node& root) {
    // pugixml does not resolve name spaces, so their declarations are read here as ordinary
    // attributes of the root element.
    for (const auto& attribute : root.attributes()) {
        const std::string_view name = attribute.name();
        // The six characters of "xmlns:" are cut off and a colon is added, so xmlns:sp gives
        // "sp:", ready to be put before "version".
        if (name.starts_with("xmlns:") && std::strcmp(attribute.value(), sparkleNamespace) == 0)
            return std::string(name.substr(6)) + ":";
    }
    return "sparkle:";
}

// Accepts text only when the whole of it is a decimal number that fits an int: "09" gives 9, while
// "", "+9", " 9" and "9a" give none.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit without reporting an error, so
    // the end position must be checked too.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// RFC 822 dates as RSS writes them: "Wed, 09 Jan 2019 11:00:00 +0000"; the weekday and the
// seconds are optional; zones are numeric offsets or GMT, UTC, UT and Z.
std::optional<std::chrono::system_clock::time_point> rfc822Date(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is cleared before the next word
            // is collected.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Empty words are never stored, so back() has a character to read. Without the weekday, five
    // words remain: day, month, year, clock and zone.
    if (!words.empty() && words.front().back() == ',') words.erase(words.begin());
    if (words.size() != 5) return std::nullopt;

    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm time{};
    const auto day = number(words[0]);
    const auto year = number(words[2]);
    int month = -1;
    for (std::size_t i = 0; i < months.size(); ++i)
        if (words[1] == months[i]) month = static_cast<int>(i);
    // Four-digit years only: larger ones overflow the calendar fields and the clock.
    if (!day || !year || month < 0 || *day < 1 || *day > 31 || *year < 1 || *year > 9999) return std::nullopt;
    time.tm_mday = *day;
    time.tm_mon = month;
    // tm counts years from 1900 and months from 0, so January 2019 is stored as 119 and 0.
    time.tm_year = *year - 1900;

    const std::string_view clock = words[3];
    // Only "11:00" and "11:00:00" have these lengths; the check also keeps the fixed positions
    // read below inside the text.
    if (clock.size() != 5 && clock.size() != 8) return std::nullopt;
    const auto hour = number(clock.substr(0, 2));
    const auto minute = number(clock.substr(3, 2));
    const auto second = clock.size() == 8 ? number(clock.substr(6, 2)) : std::optional<int>(0);
    // A second of 60 is let through for leap seconds; timegm carries it into the next minute.
    if (!hour || !minute || !second || clock[2] != ':' || (clock.size() == 8 && clock[5] != ':') ||
        *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    time.tm_hour = *hour;
    time.tm_min = *minute;
    time.tm_sec = *second;

    const std::string_view zone = words[4];
    long offset = 0;
    if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-')) {
        const auto hours = number(zone.substr(1, 2));
        const auto minutes = number(zone.substr(3, 2));
        if (!hours || !minutes) return std::nullopt;
        // The sign covers hours and minutes alike: "-0530" gives -(18000 + 1800) = -19800 seconds.
        offset = (*hours * 3600L + *minutes * 60L) * (zone[0] == '-' ? -1 : 1);
    } else if (zone != "GMT" && zone != "UTC" && zone != "UT" && zone != "Z") {
        return std::nullopt;
    }
    // The system clock counts nanoseconds and spans only some centuries around 1970.
    using Clock = std::chrono::system_clock;
    constexpr auto earliest =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::min()).count() + 1;
    constexpr auto latest =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count() - 1;
    // timegm reads the fields as UTC whatever the machine's zone. A zone ahead of UTC has a
    // positive offset, which is taken away: 11:00 +0200 becomes 09:00 UTC.
    const auto seconds = static_cast<std::int64_t>(::timegm(&time)) - offset;
    // The year 1600 passes the field checks above but is refused here, because converting it to
    // the clock's nanoseconds would overflow.
    if (seconds < earliest || seconds > latest) return std::nullopt;
    return Clock::from_time_t(static_cast<std::time_t>(seconds));
}

// A missing child is a null node in pugixml and reads as an empty string, so callers need not tell
// an absent element from a blank one.
std::string text(const pugi::xml_node& node, const std::string& name) {
    return trimmed(node.child(name.c_str()).text().as_string());
}

// Turns the empty string that the readers give for an absent value into none.
std::optional<std::string> nonEmpty(std::string value) {
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

SUAppcast SUAppcast::parse(std::string_view xml) {
    pugi::xml_document document;
    // load_buffer parses its own copy, so the caller's text is not changed. The nodes used below
    // belong to the document and are valid only while it lives.
    const auto result = document.load_buffer(xml.data(), xml.size());
    const auto channel = document.child("rss").child("channel");
    // pugixml may keep a partial tree after a parse error, so finding a channel is not enough;
    // well-formed XML without rss and channel is refused as well.
    if (!result || !channel)
        throw SUError::sparkle(SUError::appcastParse, "An error occurred while parsing the update feed.");
    const auto prefix = sparklePrefix(document.child("rss"));

    SUAppcast appcast;
    for (const auto& node : channel.children("item")) {
        const auto enclosure = node.child("enclosure");
        // Without an enclosure each attribute reads as empty, so the version fallbacks below work
        // for such items too.
        const auto attribute = [&](const std::string& name) {
            return trimmed(enclosure.attribute(name.c_str()).as_string());
        };
        SUAppcastItem item;
        item.versionString = text(node, prefix + "version");
        if (item.versionString.empty()) item.versionString = attribute(prefix + "version");
        // The version is looked for in both places before the item is given up; one faulty item
        // does not stop the rest of the feed.
        if (item.versionString.empty()) continue;
        item.displayVersionString = text(node, prefix + "shortVersionString");
        if (item.displayVersionString.empty())
            item.displayVersionString = attribute(prefix + "shortVersionString");
        // The last of three sources. The build is known to be non-empty here, so the display
        // version is never empty.
        if (item.displayVersionString.empty()) item.displayVersionString = item.versionString;
        item.title = text(node, "title");
        item.itemDescription = text(node, "description");
        // A date that cannot be read leaves the field at none and keeps the item.
        item.date = rfc822Date(text(node, "pubDate"));
        item.minimumSystemVersion = nonEmpty(text(node, prefix + "minimumSystemVersion"));
        if (enclosure) {
            item.fileURL = Url::parse(attribute("url"));
            const auto length = attribute("length");
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
            // The length counts only when the whole attribute is a number that fits 64 bits; "12
            // MB" or "-1" leaves it at 0, the same as an absent one.
            if (error == std::errc{} && end == length.data() + length.size()) item.contentLength = value;
            item.mimeType = attribute("type");
            item.installationType = nonEmpty(attribute(prefix + "installationType"));
            item.edSignature = nonEmpty(attribute(prefix + "edSignature"));
        }
        appcast.items.push_back(std::move(item));
    }
    return appcast;
}

}  // namespace platform
