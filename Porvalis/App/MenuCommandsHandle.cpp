/*
 * Turns the menu commands into plain lists for QML and runs them by id. refresh rebuilds the lists
 * only when the layout differs from the last one, but raises the revision every time, so bindings
 * on it can ask isEnabled again. isEnabled and trigger do not read the lists: each computes the
 * groups afresh.
 */
#include "Porvalis/App/MenuCommandsHandle.h"

namespace porvalis {
namespace {

// Separators all have an empty id, so an empty `id` is refused instead of matching the first of
// them.
std::optional<MenuCommands::Item> find(const MenuCommands& commands, const QString& id) {
    for (auto& group : commands.groups()) {
        for (auto& item : group.items)
            if (!id.isEmpty() && item.id == id) return std::move(item);
    }
    return std::nullopt;
}

}  // namespace

MenuCommandsHandle::MenuCommandsHandle(const MenuCommands& commands, kestrin::ui::MacCalls calls,
                                       QObject* parent)
    : QObject(parent), commands_(commands), calls_(std::move(calls)) {
    refresh();
}

void MenuCommandsHandle::refresh() {
    const auto groups = commands_.groups();
    // A flat record of places, ids and titles to compare with the last one; enabled flags and
    // shortcuts are not part of it.
    QStringList layout;
    for (const auto& group : groups) {
        layout << group.place;
        for (const auto& item : group.items) layout << item.id << item.title;
    }
    if (layout != layout_) {
        layout_ = layout;
        groups_.clear();
        shortcuts_.clear();
        for (const auto& group : groups) {
            QVariantList items;
            for (const auto& item : group.items) {
                // `keys` is text in the platform's notation for display, while `sequence` below
                // uses the portable form, which does not vary by platform.
                items.append(QVariantMap{{"id", item.id},
                                         {"title", item.title},
                                         {"keys", item.shortcut.toString(QKeySequence::NativeText)}});
                if (!item.shortcut.isEmpty())
                    shortcuts_.append(QVariantMap{
                        {"id", item.id}, {"sequence", item.shortcut.toString(QKeySequence::PortableText)}});
            }
            groups_.append(QVariantMap{{"place", group.place}, {"items", items}});
        }
        emit layoutChanged();
    }
    ++revision_;
    emit revisionChanged();
}

bool MenuCommandsHandle::isEnabled(const QString& id) const {
    const auto item = find(commands_, id);
    return item && item->enabled;
}

void MenuCommandsHandle::trigger(const QString& id) const {
    // Enabling is checked again at this moment, so a stale menu entry or shortcut cannot run a
    // disabled command.
    if (const auto item = find(commands_, id); item && item->enabled && item->run) item->run();
}

}  // namespace porvalis
