#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace kestrin::ui {

// The blurred shadow of a rounded rectangle as one small nine-patch image: a square shape of the
// corner's radius, just large enough that its middle row and column lie where the blur of a
// straight edge no longer changes along the edge, blurred as `DropShadow` blurs (a Gaussian of
// `samples` taps at `radius`, in two passes of eight bits). Stretching the middle gives the shadow
// of any larger rectangle of that corner. A shape too low for that (a capsule) gets an image of its
// own height, stretched along its middle column only. The images come from the "kestrinshadow" image
// provider, which the singleton adds to its engine; Qt's image cache keeps one image, and one
// texture, per source, so every shadow of one corner, blur and colour shares them.
class ShadowPatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: QML would make the singleton with it rather than with `create`.
    explicit ShadowPatch(QObject* parent) : QObject(parent) {}
    static constexpr auto providerName = "kestrinshadow";

    // Not static, so that QML makes the singleton, and with it the provider, before asking.
    // The image's URL; the corner is rounded to whole pixels. With a `height`, the image is of a
    // shape that tall (in whole pixels), its corner at most half of it. With a `cutDrop` of 0 or
    // more, the shape itself, lying that far above its shadow, is cut out of the image, so the
    // shadow never shows through a see-through shape. Empty when the corner, the radius or the
    // cut's drop is not finite.
    Q_INVOKABLE QString source(double corner, double radius, int samples, const QColor& color, int height = 0,
                               double cutDrop = -1) const;
    // How far the image reaches beyond the shape on every side: the blur's kernel radius.
    Q_INVOKABLE int reach(int samples) const;
    // The fixed part of the image on every side of its stretched middle.
    Q_INVOKABLE int border(double corner, int samples) const;

    // The image, premultiplied, `2 * border + 1` pixels square; with a `height`, as wide and
    // `height + 2 * reach` pixels high.
    static QImage draw(int corner, double radius, int samples, const QColor& color, int height = 0,
                       double cutDrop = -1);
    // The image a source names, null for a source of another form.
    static QImage drawSource(const QString& id);

    static ShadowPatch* create(QQmlEngine* engine, QJSEngine*);
};

}  // namespace kestrin::ui
