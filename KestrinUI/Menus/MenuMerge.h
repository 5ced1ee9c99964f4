#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace kestrin::ui {

class MenuEntry;

// The family's main menu with an application's own items in named places. `changes` is a list of
// groups {place, items: [{id, title, keys}]}:
//   "appSettings" replaces the application menu's Settings item,
//   "afterAbout"  follows the application menu's About item,
//   "file"        is a File menu after the application menu,
//   "view"        is a View menu after Edit,
//   "help"        is a Help menu at the end, in place of the family's fourth menu (its Help).
// A place named twice takes its last items; a place named with no items still makes its menu; any
// other place is ignored. An item with an empty id, like a family separator, is a separator.
namespace MenuMerge {

struct Item {
    enum class Kind { family, change, separator };
    Kind kind = Kind::separator;
    MenuEntry* entry = nullptr;  // family: the family's item
    QVariantMap change;          // change: the application's {id, title, keys}
};

struct Menu {
    QString title;
    std::vector<Item> items;
};

// `family` is the family tree's menus, in order.
std::vector<Menu> merge(const QList<MenuEntry*>& family, const QVariantList& changes);
// As QML reads it: [{title, items: [{kind: "family", entry} | {kind: "change", change} |
// {kind: "separator"}]}].
QVariantList forQml(const std::vector<Menu>& menus);

}  // namespace MenuMerge
}  // namespace kestrin::ui
