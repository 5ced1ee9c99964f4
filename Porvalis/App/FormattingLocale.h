#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <unicode/locid.h>

namespace porvalis::FormattingLocale {

// The family's formatting locale: the user's locale with its language replaced by the first of
// the user's `preferred` languages ("de-CH", "de") that the bundle is localized in, else "en".
// The language's script goes with it; region, variant and keywords of the user's locale stay:
// English texts, Swiss numbers, the user's calendar and digits.
icu::Locale make(const icu::Locale& user, const std::vector<std::string>& preferred,
                 const std::vector<std::string>& localizations);

// The languages of the bundle's "<language>.lproj" folders in `resources`.
std::vector<std::string> localizations(const std::filesystem::path& resources);

}  // namespace porvalis::FormattingLocale
