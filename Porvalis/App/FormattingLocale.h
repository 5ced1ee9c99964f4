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

// The languages of the bundle's "<language>.lproj" folders in `resources`. Listed on the window's
// thread at launch: the running bundle's resources are the hub's own (PlaceReader::isOwn), which
// answer while the hub runs at all, its code and Qt's plugins being read from the same bundle.
std::vector<std::string> localizations(const std::filesystem::path& resources);

// Makes `locale` (from make) the program's one language and formats, as for an app that does not
// allow mixed localizations: the family kit's formatting locale, the language of every module's
// string tables and Qt's default locale. A module with more translations than the program, as the
// kit with its German table, then speaks the program's language.
void apply(const icu::Locale& locale);

}  // namespace porvalis::FormattingLocale
