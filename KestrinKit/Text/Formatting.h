#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <unicode/locid.h>

namespace kestrin {

// The family's formatting of values inside texts: byte counts, percentages, size changes, lists.
// Every call reads the shared formatting locale anew; looked-up words still follow the current
// locale of the string table.
namespace Formatting {

// The shared formatting locale, "en_US" until the application sets its own at start.
icu::Locale locale();
void setLocale(const icu::Locale& locale);

// A file size in decimal units ("2 KB", "1.5 MB", "999 bytes"); 0 is the table's "0 KB".
std::string bytes(std::int64_t count);
// A whole-number percentage: 25 gives "25%" ("25 %" in German, with a no-break space).
std::string percent(std::int64_t percentage);
// How much a size grew or fell, in whole percent of the old size; none when the old size is
// below 1.
std::optional<std::string> sizeChange(std::int64_t oldSize, std::int64_t newSize);
// Names joined as a conjunction list of standard width ("Alpha, Beta, and Gamma").
std::string list(std::span<const std::string> names);

}  // namespace Formatting
}  // namespace kestrin
