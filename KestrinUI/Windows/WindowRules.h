#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

namespace kestrin::ui {

// The small numbers of the glass window pieces, for QML.
class WindowRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The step dots' spring (response 0.4, damping 0.8) as {duration, easing}; null when reduced.
    Q_INVOKABLE QVariant stepDotsSpring(bool reduced) const;
    // A footer pads its sides and bottom by at least 18.
    Q_INVOKABLE static double footerPadding(double padding);
};

}  // namespace kestrin::ui
