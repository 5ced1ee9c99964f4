#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantMap>

namespace kestrin::ui {

// The blur, drop and paint of each of `Shadow`'s levels (its `Level` enum, in order), for every
// piece that draws one: `of(level)` answers {radius, samples, drop} and the paint, one of `token`
// (the card shadow token), `black` ([light alpha, dark alpha]) or `accent` (an alpha), plus
// `scaled` (radius and drop are shares of the width) and `cached` (blurred once into a cache).
class ShadowLevels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Empty for a number that is no level.
    Q_INVOKABLE static QVariantMap of(int level);
};

}  // namespace kestrin::ui
