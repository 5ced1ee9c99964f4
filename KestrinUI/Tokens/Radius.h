/*
 * Gives QML four constant corner radii, which rise in the order s, m, l, xl.
 */
#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kestrin::ui {

// Corner radii in pixels. Glass cards use `m`.
class Radius : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal xl READ xl CONSTANT)
    Q_PROPERTY(qreal m READ m CONSTANT)
    Q_PROPERTY(qreal l READ l CONSTANT)
    Q_PROPERTY(qreal s READ s CONSTANT)

public:
    using QObject::QObject;
    // The largest of the four; `RimPatch` counts on corners of at most 128 pixels to keep its
    // images narrow.
    qreal xl() const { return 24; }
    qreal m() const { return 14; }
    qreal l() const { return 18; }
    qreal s() const { return 8; }
};

}  // namespace kestrin::ui
