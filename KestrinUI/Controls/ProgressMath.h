#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kestrin::ui {

// The glass progress bar's fill: the done fraction clamped to 0…1 (NaN reads as 0), and a fill never
// narrower than the bar is high, so even nothing done shows a round cap at the leading edge.
class ProgressMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double fraction(double value);
    Q_INVOKABLE static double fillWidth(double width, double value, double height);
};

}  // namespace kestrin::ui
