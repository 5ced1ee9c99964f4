#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariantMap>

namespace kestrin::ui {

// The blur, drop and paint of each of `Shadow`'s levels (its `Level` enum, in order), for every
// piece that draws one. A level's paint is the card shadow token, black at an alpha of the light or
// the dark look, or the accent at an alpha. A scaled level (the mark's) gives its blur and drop as
// shares of the shadow's width and takes the usual taps for its blur, at most 32; a cached one is
// blurred once into a cache and drawn from it until its source changes.
class ShadowLevels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {radius, samples, drop, cached} of a shadow `width` wide; empty for a number that is no level.
    Q_INVOKABLE static QVariantMap of(int level, double width);
    // The level's paint in this look; clear for a number that is no level.
    Q_INVOKABLE static QColor paint(int level, const QColor& accent, bool dark, const QColor& token);
};

}  // namespace kestrin::ui
