#include "Porvalis/App/FormattingLocale.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <system_error>

#include "KestrinKit/Text/Formatting.h"
#include "KestrinKit/Text/StringTable.h"

namespace porvalis::FormattingLocale {
namespace {

// "de-CH" and "de_CH" alike give "de".
std::string languageOf(const std::string& tag) {
    return tag.substr(0, tag.find_first_of("-_"));
}

}  // namespace

icu::Locale make(const icu::Locale& user, const std::vector<std::string>& preferred,
                 const std::vector<std::string>& localizations) {
    std::string language = "en";
    for (const auto& tag : preferred) {
        const auto wanted = languageOf(tag);
        if (std::find(localizations.begin(), localizations.end(), wanted) != localizations.end()) {
            language = wanted;
            break;
        }
    }
    // The language replaces the user's whole language, script included (a Serbian Latin or
    // Traditional Chinese script means nothing to English texts); region, variant and keywords
    // ("@calendar=…", "@numbers=…") stay as the user set them.
    const std::string name = user.getName();
    const auto at = name.find('@');
    const std::string keywords = at == std::string::npos ? std::string() : name.substr(at + 1);
    return icu::Locale(language.c_str(), user.getCountry(), user.getVariant(),
                       keywords.empty() ? nullptr : keywords.c_str());
}

std::vector<std::string> localizations(const std::filesystem::path& resources) {
    std::vector<std::string> languages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(resources, error)) {
        if (entry.path().extension() == ".lproj")
            languages.push_back(languageOf(entry.path().stem().string()));
    }
    return languages;
}

void apply(const icu::Locale& locale) {
    kestrin::Formatting::setLocale(locale);
    kestrin::StringTable::setLanguage(locale.getLanguage());
    const std::string region = locale.getCountry();
    QLocale::setDefault(QLocale(QString::fromLatin1(locale.getLanguage()) +
                                (region.empty() ? QString() : "_" + QString::fromStdString(region))));
}

}  // namespace porvalis::FormattingLocale
