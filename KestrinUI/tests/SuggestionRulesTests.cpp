/*
 * Checks the texts of a suggestion card and which of its parts show. An optional argument that is
 * absent means something other than an empty or zero one, and several cases turn on that
 * difference. Labels come from a text table that can be replaced for the whole process, so the
 * test that replaces it also puts it back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "KestrinKit/Text/StringTable.h"
#include "KestrinUI/SuggestionCard/SuggestionRules.h"
#include "tests/support/TempDir.h"

namespace {

using kestrin::ui::SuggestionRules;

TEST(SuggestionRules, LabelWithAndWithoutASize) {
    // A size of zero is still a size and is read out; an absent one leaves its part out.
    EXPECT_EQ(SuggestionRules::label("Caches", qint64{0}, "Rebuilt on demand"),
              "Caches, 0 KB. Rebuilt on demand");
    EXPECT_EQ(SuggestionRules::sizeText(qint64{0}), "0 KB");
    EXPECT_EQ(SuggestionRules::label("Caches", {}, "Rebuilt on demand"), "Caches. Rebuilt on demand");
    EXPECT_EQ(SuggestionRules::label("%@ 100%", {}, "%lld"), "%@ 100%. %lld") << "texts are not formats";
}

// A family app translates the label in its own table.
TEST(SuggestionRules, LabelFollowsTheApplicationsTable) {
    support::TempDir dir;
    const auto folder = dir.path() / "App_App.bundle" / "Contents" / "Resources" / "en.lproj";
    std::filesystem::create_directories(folder);
    // The raw string needs its own delimiter because the text contains a closing parenthesis
    // followed by a quote. The stream is a temporary, so the file is closed before the bundle is
    // opened.
    std::ofstream(folder / "Localizable.json") << R"json({"suggestion.label": "%2$@ (%1$@)"})json";
    const kestrin::ModuleBundle bundle("App_App", std::vector<std::filesystem::path>{dir.path()});
    const kestrin::StringTable table(bundle);
    SuggestionRules::useTextTable(&table);
    // The translated pattern swaps its numbered arguments: the second comes first, the title goes
    // in parentheses.
    EXPECT_EQ(SuggestionRules::label("Caches", {}, "Old"), "Old (Caches)");
    EXPECT_EQ(SuggestionRules::label("Caches", qint64{0}, "Old"), "Caches, 0 KB. Old")
        << "untranslated: English";
    // The table is a local object and only its address was handed over, so it must be taken back
    // before the test ends.
    SuggestionRules::useTextTable(nullptr);
}

TEST(SuggestionRules, WhatShows) {
    // An empty text hides the detail but not the busy state, where being present is enough. The
    // chevron also depends on the open title.
    const struct {
        const char* name;
        bool shows;
        bool expect;
    } cases[] = {
        {"empty detail hidden", SuggestionRules::showsDetail(QString()), false},
        {"absent detail hidden", SuggestionRules::showsDetail({}), false},
        {"detail shown", SuggestionRules::showsDetail(QString("more")), true},
        {"empty busy shown", SuggestionRules::showsBusy(QString("")), true},
        {"absent busy hidden", SuggestionRules::showsBusy({}), false},
        {"chevron without open title: nothing", SuggestionRules::showsChevron({}, true), false},
        {"no open button without its title", SuggestionRules::showsOpen({}), false},
        {"chevron with open title", SuggestionRules::showsChevron(QString("Open"), true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shows, c.expect);
    }
    EXPECT_EQ(SuggestionRules::tickLabel({}, "Caches"), "Caches");
    EXPECT_EQ(SuggestionRules::tickLabel(QString("Clear caches"), "Caches"), "Clear caches");
    EXPECT_EQ(SuggestionRules::openName("Show", "Caches"), "Show, Caches");
}

}  // namespace
