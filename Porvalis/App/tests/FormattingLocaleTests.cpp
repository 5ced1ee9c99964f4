/*
 * Checks how the app's language is joined with the user's regional settings, and that the joined
 * locale reaches the kit's texts, its release dates and Qt's numbers. make() works on its
 * arguments and is tested with a table; apply() changes state shared by the whole process, so its
 * test puts that back at the end. The last test reads the available languages from a resource
 * folder.
 */
#include "Porvalis/App/FormattingLocale.h"

#include <gmock/gmock.h>

#include <QLocale>
#include <fstream>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/Text/Formatting.h"
#include "KestrinKit/Text/StringTable.h"
#include "KestrinKit/Updates/ReleaseDay.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

// The language is settled first, then put in place of the user's. With user fr_FR, preferred fr-FR
// and de-DE, and a bundle of en and de, French has no texts, German is the next match, and the
// region FR stays: de_FR. A script goes with the old language, so zh_Hant_TW becomes en_TW, while
// variants and keywords such as the calendar stay. An empty bundle counts as English.
TEST(FormattingLocale, TheBundlesLanguageWithEverythingElseOfTheUsersLocale) {
    const struct {
        const char* user;
        std::vector<std::string> preferred;
        std::vector<std::string> bundle;
        const char* expected;
    } cases[] = {
        {"de_CH", {"de-CH", "de"}, {"en"}, "en_CH"},
        {"de_CH", {"de-CH", "de"}, {"en", "de"}, "de_CH"},
        {"fr_FR", {"fr-FR", "de-DE"}, {"en", "de"}, "de_FR"},
        {"de_CH", {"de-CH"}, {}, "en_CH"},
        {"en_US", {}, {"de"}, "en_US"},
        {"de_CH@calendar=buddhist;numbers=arab", {"de-CH"}, {"en"}, "en_CH@calendar=buddhist;numbers=arab"},
        {"sr_Latn_RS_REVISED", {"sr"}, {"en"}, "en_RS_REVISED"},
        {"zh_Hant_TW", {"zh-Hant"}, {"en"}, "en_TW"},
        {"sr_Latn", {"de"}, {"en", "de"}, "de"},
        {"th_TH@calendar=buddhist", {"de"}, {"en", "de"}, "de_TH@calendar=buddhist"},
        {"de", {"de"}, {"en"}, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(FormattingLocale::make(icu::Locale(c.user), c.preferred, c.bundle).getName(),
                     c.expected);
    }
}

// A German user of an app with English texts only reads English throughout, the family kit's
// texts included, with dates and numbers in English for Germany; an app with German texts of its
// own speaks German, the kit's table included.
TEST(FormattingLocale, TheProgramSpeaksTheOneLanguageItsTextsResolveTo) {
    const support::ScopedEnv german{{"LC_ALL", "de_DE.UTF-8"}};
    const auto day = kestrin::ReleaseDay::parse("2026-12-15")->daysSince1970();
    const struct {
        const char* name;
        std::vector<std::string> bundle;
        const char* file;
        const char* released;
        // The number is the same in both cases because the separators follow the region Germany,
        // even under English texts: 1234.5 becomes 1.234,5.
        const char* number;
    } cases[] = {
        {"English texts only", {}, "File", "Released 15 December 2026", "1.234,5"},
        {"German texts of its own", {"en", "de"}, "Ablage", "Erschienen am 15. Dezember 2026", "1.234,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormattingLocale::apply(FormattingLocale::make(icu::Locale("de_DE"), {"de-DE", "de"}, c.bundle));
        EXPECT_EQ(kestrin::Copy::Menus::file(), c.file);
        EXPECT_EQ(kestrin::Copy::released(day), c.released);
        EXPECT_EQ(QLocale().toString(1234.5), c.number);
    }
    // The string table, the formatting locale and Qt's default locale outlive the test; left as
    // they are, they would change what later tests in the same process read.
    kestrin::StringTable::setLanguage(std::nullopt);
    kestrin::Formatting::setLocale(icu::Locale("en_US"));
    QLocale::setDefault(QLocale::system());
}

TEST(FormattingLocale, LocalizationsAreTheLprojFolders) {
    const support::TempDir resources;
    std::filesystem::create_directories(resources.path() / "en.lproj");
    std::filesystem::create_directories(resources.path() / "de.lproj");
    // A plain file next to the folders must not turn up as a language.
    std::ofstream(resources.path() / "catalog.json") << "{}";
    auto found = FormattingLocale::localizations(resources.path());
    // A directory is listed in no particular order, so the result is sorted before it is compared.
    std::sort(found.begin(), found.end());
    EXPECT_THAT(found, ::testing::ElementsAre("de", "en"));
    EXPECT_THAT(FormattingLocale::localizations(resources.path() / "missing"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace porvalis
