/*
 * Hands QML six fixed distances as constant properties of a singleton, so a binding reads them
 * with no change signal to wait for.
 */
#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kestrin::ui {

// Spacing in pixels.
class Space : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal xs READ xs CONSTANT)
    Q_PROPERTY(qreal s READ s CONSTANT)
    Q_PROPERTY(qreal m READ m CONSTANT)
    Q_PROPERTY(qreal l READ l CONSTANT)
    Q_PROPERTY(qreal xl READ xl CONSTANT)
    Q_PROPERTY(qreal xxl READ xxl CONSTANT)

public:
    using QObject::QObject;
    qreal xs() const { return 4; }
    qreal s() const { return 8; }
    qreal m() const { return 12; }
    qreal l() const { return 16; }
    // The steps are uneven: 4 up to `l`, then 2 here and 6 to `xxl`.
    qreal xl() const { return 18; }
    qreal xxl() const { return 24; }
};

}  // namespace kestrin::ui
