#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantMap>

namespace porvalis {

// The pieces' geometry for QML.
class PieceGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The placeholder tile of an icon of `size`: {x, y, width, height, radius, letter}.
    Q_INVOKABLE QVariantMap placeholder(double size) const;
};

}  // namespace porvalis
