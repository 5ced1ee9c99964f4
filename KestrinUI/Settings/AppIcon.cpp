/*
 * Paints the application's window icon into a QML item, fetched again at each paint, so a changed
 * icon shows at the next repaint.
 */
#include "KestrinUI/Settings/AppIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace kestrin::ui {

AppIcon::AppIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void AppIcon::paint(QPainter* painter) {
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull()) return;
    icon.paint(painter, boundingRect().toRect());
}

}  // namespace kestrin::ui
