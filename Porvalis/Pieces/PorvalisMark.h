#pragma once
#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickPaintedItem>

namespace porvalis {

// The hub's own mark, drawn in code: a dark rounded square with the family's accents as tilted
// tiles, a sheen and an inner rim. Only the base follows the look (`dark`); the tiles keep their
// dark stops in both. The shadow under it is QML's. Decorative.
class PorvalisMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit PorvalisMark(QQuickItem* parent = nullptr);

    bool dark() const { return dark_; }
    void setDark(bool dark);
    void paint(QPainter* painter) override;

    // The mark alone, `side` pixels square, in the light look: the application's window icon.
    static QImage image(int side);

signals:
    void darkChanged();

private:
    bool dark_ = false;
};

}  // namespace porvalis
