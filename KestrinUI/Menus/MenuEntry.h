#pragma once
#include <QtQml/qqmlregistration.h>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace kestrin::ui {

// One entry of a menu tree: an item with a title, a shortcut, an action and when it is enabled, a
// separator, or a menu holding entries. A menu owns its entries (they are its QObject children), and an item
// owns its action, so an item keeps firing after the code that made it has let go of it.
class MenuEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("menu entries are made by StandardMenus")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString shortcut READ shortcutText CONSTANT)
    Q_PROPERTY(bool separator READ isSeparator CONSTANT)
    Q_PROPERTY(QList<QObject*> entries READ entryObjects CONSTANT)

public:
    // Without `enabled` the item is always enabled.
    static std::unique_ptr<MenuEntry> item(QString title, QKeySequence shortcut, std::function<void()> action,
                                           std::function<bool()> enabled = {});
    static std::unique_ptr<MenuEntry> separatorEntry();
    static std::unique_ptr<MenuEntry> menu(QString title);

    // Takes the entry into this menu, at the end.
    MenuEntry* add(std::unique_ptr<MenuEntry> entry);

    const QString& title() const { return title_; }
    const QKeySequence& shortcut() const { return shortcut_; }
    QString shortcutText() const { return shortcut_.toString(QKeySequence::PortableText); }
    bool isSeparator() const { return separator_; }
    bool isMenu() const { return menu_; }
    const QList<MenuEntry*>& entries() const { return entries_; }

    // Runs the item's action; nothing for a separator or a menu. Main thread only.
    Q_INVOKABLE void trigger() const;
    // Whether the item can act now, asked afresh at each call. Main thread only.
    Q_INVOKABLE bool isEnabled() const;

private:
    MenuEntry() = default;
    QList<QObject*> entryObjects() const { return {entries_.begin(), entries_.end()}; }

    QString title_;
    QKeySequence shortcut_;
    std::function<void()> action_;
    std::function<bool()> enabled_;
    bool separator_ = false;
    bool menu_ = false;
    QList<MenuEntry*> entries_;
};

}  // namespace kestrin::ui
