#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace kestrin::ui {

// The band along the inside of a rounded rectangle's border, as an SVG path of two rounded
// rectangles filled even-odd. Qt Quick strokes only in one colour; filling this band with a
// gradient strokes the border with a gradient, inside the shape as every kit outline is.
class RingPath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Empty when the shape is too small to hold the band.
    Q_INVOKABLE static QString band(double width, double height, double radius, double line);
    // One rounded rectangle; the radius is capped at half the shorter side.
    static QString roundedRect(double x, double y, double width, double height, double radius);
};

}  // namespace kestrin::ui
