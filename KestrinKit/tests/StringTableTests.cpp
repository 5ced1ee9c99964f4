/*
 * Checks how StringTable turns the locale variables into a list of languages, looks up texts in a
 * bundle's JSON tables along that list, and falls back to the default given in the call. The
 * fixture's tables are written to disk by each test, and ScopedEnv sets the locale around the
 * lookups. The last tests cover how ModuleBundle searches its list of places and what happens when
 * none of them holds the bundle.
 */
#include "KestrinKit/Text/StringTable.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using kestrin::FormatArgument;
using kestrin::ModuleBundle;
using kestrin::StringTable;

namespace {

// A module bundle in a temporary folder with the string tables a test writes into it.
class TableFixture : public ::testing::Test {
protected:
    // Tests call this after bundle and table are built, so a lookup has to find files that did not
    // exist at construction.
    void writeTable(const std::string& language, const std::string& json) {
        const auto folder =
            dir.path() / "Sample_Sample.bundle" / "Contents" / "Resources" / (language + ".lproj");
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Localizable.json") << json;
    }

    // The order of these three members matters: bundle takes its search place from dir, and table
    // is built from bundle.
    support::TempDir dir;
    ModuleBundle bundle{"Sample_Sample", std::vector<std::filesystem::path>{dir.path()}};
    StringTable table{bundle};
};

const std::vector<FormatArgument> stepArguments{std::int64_t{2}, std::int64_t{5}};

}  // namespace

TEST(StringTableLanguages, FollowTheLocaleVariablesInOrder) {
    const struct {
        const char* name;
        // An empty optional leaves the variable unset, which differs from setting it to an empty
        // string. Both let the next variable decide.
        std::optional<std::string> all, messages, lang;
        std::vector<std::string> expect;
    } cases[] = {
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, {"en"}},
        {"LANG with region and codeset", std::nullopt, std::nullopt, "de_DE.UTF-8", {"de_DE", "de", "en"}},
        {"LC_MESSAGES before LANG", std::nullopt, "fr_CA", "de_DE", {"fr_CA", "fr", "en"}},
        {"LC_ALL before both", "sv", "fr_CA", "de_DE", {"sv", "en"}},
        {"empty LC_ALL is skipped", "", std::nullopt, "it_IT@euro", {"it_IT", "it", "en"}},
        {"C locale", "C.UTF-8", std::nullopt, std::nullopt, {"en"}},
        {"POSIX locale", "POSIX", std::nullopt, std::nullopt, {"en"}},
        {"English is not repeated", std::nullopt, std::nullopt, "en_GB", {"en_GB", "en"}},
        {"a path is not a language", "../../etc", std::nullopt, std::nullopt, {"en"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScopedEnv env{{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        // A locale gives its full name without codeset or modifier, then the bare language, then
        // English once. So de_DE.UTF-8 gives de_DE, de, en, while en_GB gives just en_GB, en.
        EXPECT_EQ(StringTable::languages(), c.expect);
    }
}

TEST(StringTableLanguages, TheProgramsLanguageStandsOverTheLocale) {
    support::ScopedEnv env{{"LC_ALL", "de_DE.UTF-8"}};
    StringTable::setLanguage("en");
    EXPECT_EQ(StringTable::languages(), std::vector<std::string>{"en"});
    StringTable::setLanguage("fr");
    EXPECT_EQ(StringTable::languages(), (std::vector<std::string>{"fr", "en"}));
    // The chosen language is static state shared by the whole process. Clearing it brings the
    // locale back and keeps French from leaking into later tests.
    StringTable::setLanguage(std::nullopt);
    EXPECT_EQ(StringTable::languages(), (std::vector<std::string>{"de_DE", "de", "en"}));
}

TEST_F(TableFixture, UsesTheLanguageOfTheLocaleAndFallsBackToEnglish) {
    writeTable("de", R"({"greeting": "Hallo", "steps": "Schritt %lld von %lld"})");
    writeTable("de_AT", R"({"greeting": "Servus"})");
    writeTable("en", R"({"farewell": "Bye"})");
    support::ScopedEnv env{{"LC_ALL", "de_AT.UTF-8"}};

    // Fallback works key by key, not table by table: the greeting comes from de_AT, the steps from
    // de, the farewell from en, and a key found in none of them gives the default.
    EXPECT_EQ(table.text("greeting", "Hello"), "Servus");
    EXPECT_EQ(table.format("steps", "Step %lld of %lld", stepArguments), "Schritt 2 von 5");
    EXPECT_EQ(table.text("farewell", "Goodbye"), "Bye");
    EXPECT_EQ(table.text("missing", "Missing"), "Missing");

    // The same table object follows the new locale, so languages are worked out again after a
    // change. There is no French table and the English one lacks this key, which leaves the
    // default.
    env.set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(table.text("greeting", "Hello"), "Hello");
}

TEST_F(TableFixture, TranslationsMayReorderArguments) {
    // Positions count from one in the order of the call's arguments, here 2 and 5, so %2$lld gives
    // 5 and %1$lld gives 2.
    writeTable("xx", R"({"count": "%2$lld rows, %1$lld ticked", "who": "%1$@ / %1$@"})");
    support::ScopedEnv env{{"LC_ALL", "xx"}};

    EXPECT_EQ(table.format("count", "%lld of %lld ticked", stepArguments), "5 rows, 2 ticked");
    const std::vector<FormatArgument> name{std::string("Porvalis")};
    EXPECT_EQ(table.format("who", "%@", name), "Porvalis / Porvalis");
}

TEST_F(TableFixture, BrokenTranslationsGiveTheEnglishDefault) {
    // Each of the first four entries fails in its own way: a text placeholder for a number, a
    // third placeholder for two arguments, an unsupported specifier, and a value that is not a
    // string. The English default is then filled with the same arguments.
    writeTable("xx", R"({
        "wrongKind": "Schritt %@ von %lld",
        "tooMany": "%lld %lld %lld",
        "badSpecifier": "%d von %d",
        "notText": 42,
        "plain": "100% sicher"
    })");
    support::ScopedEnv env{{"LC_ALL", "xx"}};

    for (const char* key : {"wrongKind", "tooMany", "badSpecifier", "notText"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(table.format(key, "Step %lld of %lld", stepArguments), "Step 2 of 5");
    }
    // A text without arguments is never read as a format.
    EXPECT_EQ(table.text("plain", "Sure"), "100% sicher");
}

TEST_F(TableFixture, UnreadableTableGivesTheEnglishDefaults) {
    // One table fails to parse and the other parses but has a list at the top. Both act like a
    // table without the key.
    writeTable("xx", "{ not json");
    writeTable("yy", R"(["a list", "not an object"])");
    for (const char* language : {"xx", "yy"}) {
        SCOPED_TRACE(language);
        support::ScopedEnv env{{"LC_ALL", language}};
        EXPECT_EQ(table.format("steps", "Step %lld of %lld", stepArguments), "Step 2 of 5");
    }
}

TEST(ModuleBundle, TakesTheFirstPlaceThatHoldsTheBundle) {
    support::TempDir first, second, third;
    std::filesystem::create_directories(second.path() / "Sample_Sample.bundle");
    std::filesystem::create_directories(third.path() / "Sample_Sample.bundle");
    std::filesystem::create_directories(first.path() / "Other_Other.bundle");
    // A file of the bundle's name is not a bundle.
    std::ofstream(first.path() / "Sample_Sample.bundle") << "";

    // The first folder holds only a file of that name and the next does not exist, so both are
    // passed over. Two places remain, and the earlier one wins.
    ModuleBundle bundle("Sample_Sample",
                        std::vector{first.path(), first.path() / "absent", second.path(), third.path()});
    EXPECT_EQ(bundle.bundle().path(), second.path() / "Sample_Sample.bundle");
}

TEST(ModuleBundleDeathTest, MissingBundleStopsTheProgram) {
    support::TempDir empty;
    const ModuleBundle bundle("KestrinKit_KestrinKit", std::vector{empty.path()});
    // The death test runs the call in a child process and matches the text against its error
    // output, so the message must name the bundle.
    EXPECT_DEATH(bundle.bundle(), "unable to find bundle named KestrinKit_KestrinKit");
}
