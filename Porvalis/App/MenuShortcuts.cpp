/*
 * Creates one QML item from a bundled component, hands it the commands and places it in the
 * window's content; if creation fails, it logs the error and leaves the window unchanged.
 */
#include "Porvalis/App/MenuShortcuts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace porvalis::MenuShortcuts {

void attach(QQuickWindow& window, QQmlEngine& engine, MenuCommandsHandle& commands) {
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Porvalis/App/CommandShortcuts.qml")));
    auto* keys = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"commands", QVariant::fromValue(static_cast<QObject*>(&commands))}}));
    if (!keys) {
        qCritical("%s", qPrintable(component.errorString()));
        return;
    }
    keys->setObjectName(QStringLiteral("commandShortcuts"));
    // The QObject parent owns the item and deletes it with the window's content; the parent item
    // only puts it into the scene.
    keys->setParent(window.contentItem());
    keys->setParentItem(window.contentItem());
}

}  // namespace porvalis::MenuShortcuts
