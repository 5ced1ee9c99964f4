/*
 * Raises accessibility events that make a screen reader speak a sentence. The text is put on a
 * hidden QML item in a visible window, and that item becomes the source of the events; when no
 * window or QML engine is found, the application object stands in. The observer and the poster are
 * process-wide slots handed out by reference, so a caller can replace either.
 */
#include "KestrinUI/DoingPieces/Announce.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrin::ui::Announce {
namespace {

const QString alertName = QStringLiteral("kestrin.announcement");

QQuickWindow* mainWindow() {
    auto* focused = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    if (focused && focused->isVisible()) return focused;
    // Without a visible focused Qt Quick window, only a visible one named "main" will do.
    for (auto* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->objectName() == QLatin1String("main")) return quick;
    }
    return nullptr;
}

// One hidden item per window carries the text; QML sets its accessible role and name, which Qt
// offers no public C++ call for.
QObject* alertItem(QQuickWindow* window, const QString& text) {
    auto* root = window->contentItem();
    // Finding the item by name lets later calls reuse it and change just its text.
    auto* item = root->findChild<QQuickItem*>(alertName, Qt::FindDirectChildrenOnly);
    if (!item) {
        auto* engine = qmlEngine(root);
        // The content item may have no engine of its own, while a child loaded from QML does.
        if (!engine && !root->childItems().isEmpty()) engine = qmlEngine(root->childItems().constFirst());
        if (!engine) return nullptr;
        QQmlComponent component(engine);
        component.setData(
            "import QtQuick\nItem { property string text; visible: false;"
            " Accessible.role: Accessible.AlertMessage; Accessible.name: text }",
            QUrl());
        item = qobject_cast<QQuickItem*>(component.create());
        if (!item) return nullptr;
        item->setObjectName(alertName);
        // The object parent owns the item and lets the search above find it; the item parent puts
        // it in the window's scene.
        item->setParent(root);
        item->setParentItem(root);
    }
    item->setProperty("text", text);
    return item;
}

}  // namespace

Observer& observer() {
    static Observer slot;
    return slot;
}

Poster& poster() {
    static Poster slot = [](QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); };
    return slot;
}

QObject* alertElement(const QString& text) {
    if (auto* window = mainWindow()) {
        if (auto* item = alertItem(window, text)) return item;
    }
    return qGuiApp;
}

void say(const QString& text) {
    if (observer()) observer()(text);
    auto* element = alertElement(text);
    QAccessibleEvent shown(element, QAccessible::ObjectShow);
    poster()(shown);
    QAccessibleEvent alert(element, QAccessible::Alert);
    poster()(alert);
}

}  // namespace kestrin::ui::Announce
