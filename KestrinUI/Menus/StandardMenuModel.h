#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "KestrinUI/Menus/MenuEntry.h"
#include "KestrinUI/Services/MacCallsHandle.h"

namespace kestrin::ui {

// StandardMenus' main menu for QML: the tree of `menus`, rebuilt when a property changes, and
// `merged`, that tree with the application's `changes` in their places (`MenuMerge`). About,
// Settings and Help reach the view as signals; Quit goes through `calls`, the live calls when none is set.
class StandardMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY menusChanged)
    Q_PROPERTY(bool hasHelp READ hasHelp WRITE setHasHelp NOTIFY menusChanged)
    Q_PROPERTY(kestrin::ui::MacCallsHandle* calls READ calls WRITE setCalls NOTIFY menusChanged)
    Q_PROPERTY(QList<QObject*> menus READ menus NOTIFY menusChanged)
    Q_PROPERTY(QVariantList changes READ changes WRITE setChanges NOTIFY menusChanged)
    Q_PROPERTY(QVariantList merged READ merged NOTIFY menusChanged)

public:
    explicit StandardMenuModel(QObject* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    bool hasHelp() const { return hasHelp_; }
    void setHasHelp(bool hasHelp);
    MacCallsHandle* calls() const { return calls_; }
    void setCalls(MacCallsHandle* calls);
    QList<QObject*> menus() const;
    const QVariantList& changes() const { return changes_; }
    void setChanges(const QVariantList& changes);
    QVariantList merged() const;

signals:
    void aboutRequested();
    void settingsRequested();
    void helpRequested();
    void menusChanged();

private:
    void rebuild();

    QString name_;
    bool hasHelp_ = false;
    QVariantList changes_;
    QPointer<MacCallsHandle> calls_;
    MenuEntry* tree_ = nullptr;  // a child of this model
};

}  // namespace kestrin::ui
