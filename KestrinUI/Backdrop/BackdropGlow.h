#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace kestrin::ui {

// The backdrop's accent glow, painted once per size and colour rather than by a shader effect
// (whose module costs a window's first frame some 60 ms to load): a radial gradient from `color` at
// 4 points to clear at 420, centred across and 5 % of the height above the top edge. With
// `screen` it paints the backdrop's gradient from `topColor` to `bottomColor` too and screens the
// glow onto it, as the dark look blends them.
class BackdropGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool screen READ screen WRITE setScreen NOTIFY changed)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)

public:
    explicit BackdropGlow(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool screen() const { return screen_; }
    void setScreen(bool screen);
    QColor topColor() const { return topColor_; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return bottomColor_; }
    void setBottomColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void set(QColor& field, const QColor& value);

    QColor color_;
    bool screen_ = false;
    QColor topColor_;
    QColor bottomColor_;
};

}  // namespace kestrin::ui
