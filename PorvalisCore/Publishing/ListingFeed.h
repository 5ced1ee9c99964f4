#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PorvalisCore/Releases/ReleaseNotes.h"

// An app's appcast feed, read and edited as text.
namespace porvalis::Listing {

// One release of an appcast feed.
struct FeedItem {
    std::string version;
    std::int64_t build = 0;
    std::string date;  // yyyy-MM-dd, UTC
    std::optional<std::vector<std::string>> description;

    friend bool operator==(const FeedItem&, const FeedItem&) = default;
};

// An "<item>" to the nearest "</item>", as its place in the feed text and a copy of its text.
struct ItemRange {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;

    friend bool operator==(const ItemRange&, const ItemRange&) = default;
};

// Feeds are handled as text, never parsed as XML, so that every byte the tools do not rewrite
// stays as it was.
std::vector<ItemRange> itemRanges(std::string_view feedText);
// The trimmed text between the first "<name>" and the next "</name>"; tags with attributes are
// not found.
std::optional<std::string> elementText(std::string_view name, std::string_view itemText);
// The UTC day of an RFC 822 date such as "Tue, 02 Dec 2025 23:30:00 -0500".
std::optional<std::string> feedDay(std::string_view pubDate);
// The readable items in feed order; an item without a version, a whole-number build or a
// readable date is skipped.
std::vector<FeedItem> feedItems(std::string_view feedText);
// The feed with the description of every item whose version has notes written anew after its
// title; everything else is left byte for byte.
std::string settingDescription(std::string_view feedText, const std::map<std::string, ReleaseNotes>& notes);

}  // namespace porvalis::Listing
