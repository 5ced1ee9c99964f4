#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// The application model as a type QML names (`required property PorvalisModel model`), registered
// here so that the model's own library stays on Qt Core. Only the application makes one.
struct PorvalisModelType {
    Q_GADGET
    QML_FOREIGN(porvalis::PorvalisModel)
    QML_NAMED_ELEMENT(PorvalisModel)
    QML_UNCREATABLE("the application makes its one model")
};

}  // namespace porvalis
