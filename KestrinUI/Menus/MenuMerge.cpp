/*
 * Splices an application's items into the family's menus in two steps. merge first indexes the
 * changes by place, then walks the family menus in order, copying entries and inserting groups at
 * fixed positions; forQml turns the result into plain maps and lists. Family entries are carried
 * as borrowed pointers throughout, so the menu tree must outlive both results.
 */
#include "KestrinUI/Menus/MenuMerge.h"

#include <QHash>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Menus/MenuEntry.h"

namespace kestrin::ui::MenuMerge {
namespace {

using Places = QHash<QString, QVariantList>;

void addChanges(Menu& menu, const QVariantList& items) {
    for (const auto& value : items) {
        const auto change = value.toMap();
        if (change.value("id").toString().isEmpty()) {
            // A default Item is a separator. A value that is not a map converts to an empty one,
            // so it ends up here too.
            menu.items.push_back({});
        } else {
            menu.items.push_back({Item::Kind::change, nullptr, change});
        }
    }
}

Menu changesMenu(QString title, const QVariantList& items) {
    Menu menu{std::move(title), {}};
    addChanges(menu, items);
    return menu;
}

}  // namespace

std::vector<Menu> merge(const QList<MenuEntry*>& family, const QVariantList& changes) {
    Places places;
    for (const auto& value : changes) {
        const auto group = value.toMap();
        // insert overwrites an earlier group of the same place, which is why the last one wins.
        places.insert(group.value("place").toString(), group.value("items").toList());
    }
    std::vector<Menu> menus;
    for (qsizetype index = 0; index < family.size(); ++index) {
        // The family tree: the application menu, Edit, Window and, with a help action, Help.
        if (index == 3 && places.contains("help")) continue;
        const auto& source = *family[index];
        Menu menu{source.title(), {}};
        // The application menu opens with About, a separator and Settings.
        constexpr qsizetype about = 0;
        // These positions count the source's entries, not the merged items, so items added after
        // About do not shift Settings. They must match the order in which StandardMenus adds
        // entries.
        constexpr qsizetype settings = 2;
        for (qsizetype position = 0; position < source.entries().size(); ++position) {
            auto* entry = source.entries()[position];
            // The family's item is skipped even when the group is empty, which leaves no Settings
            // item at all.
            if (index == 0 && position == settings && places.contains("appSettings")) {
                addChanges(menu, places.value("appSettings"));
            } else if (entry->isSeparator()) {
                menu.items.push_back({});
            } else {
                menu.items.push_back({Item::Kind::family, entry, {}});
            }
            // Runs after the entry itself was copied: with one item x the menu starts About, x,
            // separator.
            if (index == 0 && position == about && places.contains("afterAbout"))
                addChanges(menu, places.value("afterAbout"));
        }
        menus.push_back(std::move(menu));
        // File and View are pushed right after the family menu they follow. With file, view and
        // help all given, the order is application, File, Edit, View, Window, Help.
        if (index == 0 && places.contains("file"))
            menus.push_back(changesMenu(qtText(Copy::Menus::file()), places.value("file")));
        if (index == 1 && places.contains("view"))
            menus.push_back(changesMenu(qtText(Copy::Menus::view()), places.value("view")));
    }
    // Outside the loop, so Help comes last even when the family has no fourth menu.
    if (places.contains("help"))
        menus.push_back(changesMenu(qtText(Copy::Menus::help()), places.value("help")));
    return menus;
}

QVariantList forQml(const std::vector<Menu>& menus) {
    QVariantList list;
    for (const auto& menu : menus) {
        QVariantList items;
        for (const auto& item : menu.items) {
            switch (item.kind) {
                case Item::Kind::family:
                    // The cast to QObject* lets QML read the entry's properties and call trigger
                    // on it.
                    items.append(QVariantMap{{"kind", "family"},
                                             {"entry", QVariant::fromValue<QObject*>(item.entry)}});
                    break;
                case Item::Kind::change:
                    items.append(QVariantMap{{"kind", "change"}, {"change", item.change}});
                    break;
                case Item::Kind::separator:
                    items.append(QVariantMap{{"kind", "separator"}});
                    break;
            }
        }
        list.append(QVariantMap{{"title", menu.title}, {"items", items}});
    }
    return list;
}

}  // namespace kestrin::ui::MenuMerge
