/*
 * Checks how menu changes, grouped by place, are worked into a family's menu tree. merge takes the
 * tree's top entries and the changes and returns menus whose items are a family entry, a change or
 * a separator; forQml then turns these into maps. The table test compares merged menus as lines of
 * text made by shape, and the last test looks into the maps themselves.
 */
#include "KestrinUI/Menus/MenuMerge.h"

#include <gtest/gtest.h>

#include <memory>

#include "KestrinUI/Menus/MenuEntry.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::MenuEntry;
namespace MenuMerge = kestrin::ui::MenuMerge;

// A family tree in the family's shape: the application menu (About, then Settings), Edit, Window
// and, with `help`, Help.
std::unique_ptr<MenuEntry> familyTree(bool help) {
    auto tree = MenuEntry::menu("main");
    // add returns the entry just added, which its parent keeps, so further items can be put into
    // it.
    auto* app = tree->add(MenuEntry::menu("Porvalis"));
    app->add(MenuEntry::item("About Porvalis", {}, {}));
    app->add(MenuEntry::separatorEntry());
    app->add(MenuEntry::item("Settings…", {}, {}));
    app->add(MenuEntry::separatorEntry());
    app->add(MenuEntry::item("Quit Porvalis", {}, {}));
    tree->add(MenuEntry::menu("Edit"))->add(MenuEntry::item("Copy", {}, {}));
    tree->add(MenuEntry::menu("Window"))->add(MenuEntry::item("Minimize", {}, {}));
    if (help) tree->add(MenuEntry::menu("Help"))->add(MenuEntry::item("Porvalis Help", {}, {}));
    return tree;
}

// An empty id gives an item with an empty title, which comes out of merge as a separator: {"a",
// "", "b"} is shown as [a] - [b].
QVariantMap group(const QString& place, const QStringList& ids) {
    QVariantList items;
    for (const auto& id : ids)
        items.append(QVariantMap{{"id", id}, {"title", id.isEmpty() ? "" : id.toUpper()}});
    return {{"place", place}, {"items", items}};
}

// Each menu as "Title: item item …": a family item by its title, a change by its id in brackets,
// a separator as "-".
QStringList shape(const std::vector<MenuMerge::Menu>& menus) {
    QStringList shown;
    for (const auto& menu : menus) {
        QStringList items;
        for (const auto& item : menu.items) {
            switch (item.kind) {
                case MenuMerge::Item::Kind::family:
                    items << item.entry->title();
                    break;
                case MenuMerge::Item::Kind::change:
                    items << "[" + item.change.value("id").toString() + "]";
                    break;
                case MenuMerge::Item::Kind::separator:
                    items << "-";
                    break;
            }
        }
        // A menu without items keeps the trailing space, so an empty View reads "View: ".
        shown << menu.title + ": " + items.join(" ");
    }
    return shown;
}

// With every place named, appSettings replaces the Settings… item between its two separators,
// afterAbout goes right after About, File lands before Edit and View after it, and help replaces
// the family's items. A later group for the same place replaces the earlier one, and the place
// "elsewhere" adds nothing.
TEST(MenuMerge, ChangesTakeTheirPlaces) {
    const struct {
        const char* name;
        bool familyHelp;
        QVariantList changes;
        QStringList expected;
    } cases[] = {
        {"no changes",
         true,
         {},
         {"Porvalis: About Porvalis - Settings… - Quit Porvalis", "Edit: Copy", "Window: Minimize",
          "Help: Porvalis Help"}},
        {"every place, the family's Help replaced",
         true,
         {group("appSettings", {"settings"}), group("afterAbout", {"check"}), group("file", {"a", "", "b"}),
          group("view", {"v"}), group("help", {"site"})},
         {"Porvalis: About Porvalis [check] - [settings] - Quit Porvalis", "File: [a] - [b]", "Edit: Copy",
          "View: [v]", "Window: Minimize", "Help: [site]"}},
        {"help without a family Help is added at the end",
         false,
         {group("help", {"site", "support"})},
         {"Porvalis: About Porvalis - Settings… - Quit Porvalis", "Edit: Copy", "Window: Minimize",
          "Help: [site] [support]"}},
        {"a place named twice takes its last items; an empty one still makes its menu",
         false,
         {group("file", {"first"}), group("file", {"last"}), group("view", {}), group("elsewhere", {"x"})},
         {"Porvalis: About Porvalis - Settings… - Quit Porvalis", "File: [last]", "Edit: Copy",
          "View: ", "Window: Minimize"}},
        {"appSettings with several items and a separator",
         false,
         {group("appSettings", {"one", "", "two"})},
         {"Porvalis: About Porvalis - [one] - [two] - Quit Porvalis", "Edit: Copy", "Window: Minimize"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The merged items point to entries of the tree, so it is kept in a variable until shape
        // has read their titles.
        const auto tree = familyTree(c.familyHelp);
        EXPECT_EQ(shape(MenuMerge::merge(tree->entries(), c.changes)), c.expected);
    }
}

TEST(MenuMerge, QmlReadsKindsEntriesAndTheChangesAsGiven) {
    const auto tree = familyTree(false);
    QVariantMap site{{"id", "site"}, {"title", "Website"}, {"keys", "Ctrl+?"}};
    const auto menus = MenuMerge::forQml(
        MenuMerge::merge(tree->entries(), {QVariantMap{{"place", "help"}, {"items", QVariantList{site}}}}));
    // The application menu, Edit, Window and the added Help, which is why help is read at index 3
    // below.
    ASSERT_EQ(menus.size(), 4);
    const auto app = menus[0].toMap();
    EXPECT_EQ(app.value("title"), "Porvalis");
    const auto items = app.value("items").toList();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].toMap().value("kind"), "family");
    // The map carries the tree's own entry, compared by address, so the tree must outlive the
    // maps.
    EXPECT_EQ(items[0].toMap().value("entry").value<QObject*>(), tree->entries()[0]->entries()[0]);
    // A separator's map holds its kind and nothing else.
    EXPECT_EQ(items[1].toMap(), (QVariantMap{{"kind", "separator"}}));
    const auto help = menus[3].toMap();
    EXPECT_EQ(help.value("title"), "Help");
    // The change is passed on whole, "keys" included, under a single "change" key.
    EXPECT_EQ(help.value("items").toList(),
              (QVariantList{QVariantMap{{"kind", "change"}, {"change", site}}}));
}

}  // namespace
