/*
 * Checks the title, detail and buttons built for the remove, update-running and update-all
 * confirmations. Each test is a table of confirmations with the full content expected, and each
 * row goes through the local make(), which supplies names from a fixed map in place of a catalog.
 * Comparing whole contents means that a changed word, role, action kind or id order fails the row.
 */
#include <gtest/gtest.h>

#include <map>

#include "Porvalis/Confirmations/ConfirmationContent.h"

namespace porvalis {
namespace {

using C = PorvalisModel::Confirmation;
using Content = ConfirmationContent;
using Kind = Content::Action::Kind;
using Role = Content::Role;

// Catalog names of A to D; anything else has no card.
const std::map<std::string, std::string> names{{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}, {"d", "Delta"}};

// The two lookups treat an unknown id differently, and the tables rely on it: the single-name
// lookup gives an empty string, while the list lookup keeps the id itself. So "zz" leaves a gap in
// a removal's title but appears as "zz" in the update-all detail.
Content make(const C& confirmation) {
    return Content::make(
        confirmation,
        [](const std::string& id) {
            const auto found = names.find(id);
            return found == names.end() ? std::string() : found->second;
        },
        [](const std::vector<std::string>& ids) {
            std::vector<std::string> out;
            for (const auto& id : ids) out.push_back(names.contains(id) ? names.at(id) : id);
            return out;
        });
}

// In the row without a card, the two spaces in "Move  to the Trash?" are where the empty name
// falls. The action still carries the id "zz", so it does not depend on the name.
TEST(ConfirmationContent, RemoveAndUpdateRunning) {
    const std::string keep =
        "Its settings and files stay on your computer. You can install it again at any time.";
    const struct {
        const char* name;
        C confirmation;
        Content expect;
    } cases[] = {
        {"remove, running",
         C::remove("a", true),
         {"Quit Alpha and move it to the Trash?",
          keep,
          {{"Quit and Move to Trash", Role::destructive, {Kind::remove, {"a"}}},
           {"Cancel", Role::cancel, {}}}}},
        {"remove, not running",
         C::remove("b", false),
         {"Move Beta to the Trash?",
          keep,
          {{"Move to Trash", Role::destructive, {Kind::remove, {"b"}}}, {"Cancel", Role::cancel, {}}}}},
        {"remove without a card: an empty name",
         C::remove("zz", false),
         {"Move  to the Trash?",
          keep,
          {{"Move to Trash", Role::destructive, {Kind::remove, {"zz"}}}, {"Cancel", Role::cancel, {}}}}},
        {"update running",
         C::updateRunning("c"),
         {"Quit Gamma to update it?",
          "It opens again when the update is done. Save your work first.",
          {{"Quit and Update", Role::none, {Kind::runUpdate, {"c"}}}, {"Not Now", Role::cancel, {}}}}},
    };
    for (const auto& c : cases) {
        // The trace adds the row's name to a failure message, as all rows share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(make(c.confirmation), c.expect);
    }
}

// updateAll() takes the running apps first and the others second, but the full update lists them
// the other way round: running a, b with others c, d gives c, d, a, b. The title counts only the
// running apps, 2 in that row, and the second button starts only c and d.
TEST(ConfirmationContent, UpdateAll) {
    const struct {
        const char* name;
        C confirmation;
        Content expect;
    } cases[] = {
        {"others go first, running last",
         C::updateAll({"a", "b"}, {"c", "d"}),
         {"Quit 2 apps to update them?",
          "Alpha and Beta open again when the updates are done. Save your work first.",
          {{"Quit and Update", Role::none, {Kind::startUpdates, {"c", "d", "a", "b"}}},
           {"Update the Others", Role::none, {Kind::startUpdates, {"c", "d"}}},
           {"Cancel", Role::cancel, {}}}}},
        {"no others: no such button; one app: singular; an id without a row stays the id",
         C::updateAll({"zz"}, {}),
         {"Quit 1 app to update it?",
          "zz open again when the updates are done. Save your work first.",
          {{"Quit and Update", Role::none, {Kind::startUpdates, {"zz"}}}, {"Cancel", Role::cancel, {}}}}},
        {"three running",
         C::updateAll({"a", "b", "c"}, {"d"}),
         {"Quit 3 apps to update them?",
          "Alpha, Beta, and Gamma open again when the updates are done. Save your work first.",
          {{"Quit and Update", Role::none, {Kind::startUpdates, {"d", "a", "b", "c"}}},
           {"Update the Others", Role::none, {Kind::startUpdates, {"d"}}},
           {"Cancel", Role::cancel, {}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(make(c.confirmation), c.expect);
    }
}

}  // namespace
}  // namespace porvalis
