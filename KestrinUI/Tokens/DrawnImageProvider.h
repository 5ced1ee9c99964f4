#pragma once
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

namespace kestrin::ui {

// Images that a function draws from their id alone, for the kit's shared patches. Qt's image cache
// then keeps one image, and one texture, per id, so every item naming it shares them.
class DrawnImageProvider : public QQuickImageProvider {
public:
    using Draw = QImage (*)(const QString& id);

    explicit DrawnImageProvider(Draw draw) : QQuickImageProvider(QQuickImageProvider::Image), draw_(draw) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Adds a provider under `name` unless the engine has one.
    static void addTo(QQmlEngine* engine, const QString& name, Draw draw);

private:
    Draw draw_;
};

}  // namespace kestrin::ui
