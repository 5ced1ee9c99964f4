#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "KestrinUI/Menus/MenuEntry.h"
#include "KestrinUI/Services/MacCallsHandle.h"

namespace kestrin::ui {

// StandardMenus' main menu for QML: the tree of `menus`, rebuilt when a property changes. Settings
// and Help reach the view as signals; Quit goes through `calls`, the live calls when none is set.
class StandardMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY menusChanged)
    Q_PROPERTY(bool hasHelp READ hasHelp WRITE setHasHelp NOTIFY menusChanged)
    Q_PROPERTY(kestrin::ui::MacCallsHandle* calls READ calls WRITE setCalls NOTIFY menusChanged)
    Q_PROPERTY(QList<QObject*> menus READ menus NOTIFY menusChanged)

public:
    explicit StandardMenuModel(QObject* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    bool hasHelp() const { return hasHelp_; }
    void setHasHelp(bool hasHelp);
    MacCallsHandle* calls() const { return calls_; }
    void setCalls(MacCallsHandle* calls);
    QList<QObject*> menus() const;

signals:
    void settingsRequested();
    void helpRequested();
    void menusChanged();

private:
    void rebuild();

    QString name_;
    bool hasHelp_ = false;
    QPointer<MacCallsHandle> calls_;
    MenuEntry* tree_ = nullptr;  // a child of this model
};

}  // namespace kestrin::ui
