#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

// Removes tracking parameters (campaign tags, click identifiers) from a link's query and leaves
// every other byte of the link as it was.
namespace kestrin::LinkCleaner {

// The known tracker names, lower-case, made once on first use.
const std::unordered_set<std::string>& trackers();

// A query item name (percent-encoded, as it stands in the link) that, lower-cased, starts with
// "utm_" or is one of trackers().
bool isTracker(std::string_view name);

// The link without its tracking items; with none left the "?" goes too. A link with nothing to
// drop comes back exactly as given.
std::string clean(std::string_view link);

// How many items clean() would drop.
std::size_t trackerCount(std::string_view link);

}  // namespace kestrin::LinkCleaner
