#include "Porvalis/App/FormattingLocale.h"

#include <gmock/gmock.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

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

TEST(FormattingLocale, LocalizationsAreTheLprojFolders) {
    const support::TempDir resources;
    std::filesystem::create_directories(resources.path() / "en.lproj");
    std::filesystem::create_directories(resources.path() / "de.lproj");
    std::ofstream(resources.path() / "catalog.json") << "{}";
    auto found = FormattingLocale::localizations(resources.path());
    std::sort(found.begin(), found.end());
    EXPECT_THAT(found, ::testing::ElementsAre("de", "en"));
    EXPECT_THAT(FormattingLocale::localizations(resources.path() / "missing"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace porvalis
