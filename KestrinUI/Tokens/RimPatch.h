#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// The band `line` wide along the inside of a rounded rectangle's border, filled with a vertical
// gradient from `top` at the top to `bottom` at `gradientEnd` (below it stays), as one image per
// height, corner, line and colours: only as wide as its two corners and one middle column, which
// stretching along the width repeats. Every rim of a grid's equal rows shares one image, and one
// texture, from the "kestrinrim" image provider, which the singleton adds to its engine, so a row
// coming into view draws no shape.
class RimPatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: QML would make the singleton with it rather than with `create`.
    explicit RimPatch(QObject* parent) : QObject(parent) {}
    static constexpr auto providerName = "kestrinrim";

    // Not static, so that QML makes the singleton, and with it the provider, before asking.
    // The image's URL for a shape of that size, in whole pixels; empty when a number is not finite,
    // or the shape is too small to hold the band or too large for an image.
    Q_INVOKABLE QString source(double width, double height, double corner, double line, double gradientEnd,
                               const QColor& top, const QColor& bottom) const;
    // The fixed columns on each side of the stretched middle one; 0 when the image is the shape's
    // own width.
    Q_INVOKABLE int border(double width, double height, double corner) const;

    // The image, premultiplied, `width` by `height`, of the band in a shape of that size.
    static QImage draw(int width, int height, double corner, double line, double gradientEnd,
                       const QColor& top, const QColor& bottom);
    // The image a source names, null for a source of another form.
    static QImage drawSource(const QString& id);

    static RimPatch* create(QQmlEngine* engine, QJSEngine*);
};

}  // namespace kestrin::ui
