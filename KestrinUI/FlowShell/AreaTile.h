#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <optional>

#include "KestrinUI/FlowShell/AreaBusy.h"

namespace kestrin::ui {

// The rules of one area sidebar tile. A busy value is an AreaBusy or undefined (idle); a fraction
// that is not finite, or whose percentage is beyond a 64-bit integer, counts as unknown, so the bar
// never gets a NaN width and the spoken percentage is always a whole number.
class AreaTile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double stripWidth READ stripWidth CONSTANT)
    Q_PROPERTY(QSizeF plateSize READ plateSize CONSTANT)

public:
    using QObject::QObject;

    // The sidebar's width and a tile's plate.
    static double stripWidth() { return 72; }
    static QSizeF plateSize() { return {40, 32}; }

    static std::optional<AreaBusy> busyOf(const QVariant& busy);

    // The progress capsule's width: 24 × clamp(f, 0.125, 1); the full 24 for unknown, 0 idle.
    Q_INVOKABLE static double barWidth(const QVariant& busy);
    // Whether the bar shows a fraction (else the marching dashes).
    Q_INVOKABLE static bool showsFraction(const QVariant& busy);
    // The busy sentence and, for a count of at least 1, `countSpoken`, joined by ", ".
    Q_INVOKABLE static QString spoken(const QVariant& busy, const QVariant& count,
                                      const QString& countSpoken);
    Q_INVOKABLE static bool showsCount(const QVariant& count);
    // "Ctrl+1" to "Ctrl+9" for the first nine tiles, empty after.
    Q_INVOKABLE static QString shortcut(int index);
};

}  // namespace kestrin::ui
