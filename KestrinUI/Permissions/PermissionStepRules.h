#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kestrin::ui {

// What the permission step view shows for a permission (its identifier and pane path) and its
// grant. While the permission is off the page offers "Quit and Reopen" (where the app can),
// makes "Open System Settings" prominent and lets Return press it (where asked), and adds a note
// for a switch that does not take; once on, all of that goes.
class PermissionStepRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The first step: where to go, the pane's names as one path.
    Q_INVOKABLE static QString goTo(const QStringList& pane);
    // The second note, empty once granted: pressing the button again for the screen-recording
    // permission (identifier and pane both as the kit's), adding the app again for any other.
    Q_INVOKABLE static QString stuckNote(const QString& id, const QStringList& pane, bool granted,
                                         const QString& productName);
    Q_INVOKABLE static bool showsReopen(bool canReopen, bool granted);
    Q_INVOKABLE static bool openProminent(bool granted);
    Q_INVOKABLE static bool returnOpens(bool returnOpens, bool granted);
    // What assistive technologies read for the crumbs: the names joined by ", ".
    Q_INVOKABLE static QString crumbsLabel(const QStringList& pane);
};

}  // namespace kestrin::ui
