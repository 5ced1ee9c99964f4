/*
 * Flattens the placeholder tile's rectangle, radius and letter size into one map of doubles,
 * because QML cannot read the members of a plain C++ struct.
 */
#include "Porvalis/Pieces/PieceGeometry.h"

#include "Porvalis/Pieces/MarkGeometry.h"

namespace porvalis {

QVariantMap PieceGeometry::placeholder(double size) const {
    const auto g = placeholderGeometry(size);
    return {{QStringLiteral("x"), g.tile.x()},         {QStringLiteral("y"), g.tile.y()},
            {QStringLiteral("width"), g.tile.width()}, {QStringLiteral("height"), g.tile.height()},
            {QStringLiteral("radius"), g.radius},      {QStringLiteral("letter"), g.letter}};
}

}  // namespace porvalis
