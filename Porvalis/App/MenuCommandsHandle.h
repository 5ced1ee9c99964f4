#pragma once
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include "KestrinUI/Services/MacCallsHandle.h"
#include "Porvalis/App/MenuCommands.h"

namespace porvalis {

// The menu commands as QML reaches them: the groups for the kit's menu bar, the shortcuts every
// main-capable window takes, and each command's enabling and action by id. `refresh()` reads the
// commands again; the layout is announced only when it changes (the Install/Update place), the
// enabling at every refresh. Main thread.
class MenuCommandsHandle final : public QObject {
    Q_OBJECT
    // [{place, items: [{id, title, keys}]}], an empty id standing for a separator; `keys` is the
    // shortcut's text, empty without one.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY layoutChanged)
    // [{id, sequence}] for every command with a shortcut.
    Q_PROPERTY(QVariantList shortcuts READ shortcuts NOTIFY layoutChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The family calls the menu bar's Quit goes through.
    Q_PROPERTY(kestrin::ui::MacCallsHandle* calls READ calls CONSTANT)

public:
    // `commands` must outlive the handle.
    MenuCommandsHandle(const MenuCommands& commands, kestrin::ui::MacCalls calls, QObject* parent = nullptr);

    QVariantList groups() const { return groups_; }
    QVariantList shortcuts() const { return shortcuts_; }
    int revision() const { return revision_; }
    kestrin::ui::MacCallsHandle* calls() { return &calls_; }

    void refresh();

    Q_INVOKABLE bool isEnabled(const QString& id) const;
    // Runs the command when it is enabled now.
    Q_INVOKABLE void trigger(const QString& id) const;

signals:
    void layoutChanged();
    void revisionChanged();

private:
    const MenuCommands& commands_;
    kestrin::ui::MacCallsHandle calls_;
    QStringList layout_;
    QVariantList groups_;
    QVariantList shortcuts_;
    int revision_ = 0;
};

}  // namespace porvalis
