#pragma once
#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>

namespace kestrin::ui {

// The application's icon (QGuiApplication::windowIcon()) drawn at the item's size; nothing when
// the application set none. Decorative: hidden from assistive technologies by its users.
class AppIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppIcon(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

}  // namespace kestrin::ui
