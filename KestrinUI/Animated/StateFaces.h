#pragma once
#include <QtQml/qqml.h>
#include <QObject>

#include "KestrinUI/Animated/StateFace.h"

namespace kestrin::ui {

// State faces in QML: `face: StateFace.found(3)`, `StateFace.done()`; a face reads `name` and
// `count`.
class StateFaces : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(StateFace)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::StateFace found(int count) const { return StateFace::found(count); }
    Q_INVOKABLE kestrin::ui::StateFace waiting() const { return StateFace::waiting(); }
    Q_INVOKABLE kestrin::ui::StateFace working() const { return StateFace::working(); }
    Q_INVOKABLE kestrin::ui::StateFace done() const { return StateFace::done(); }
    Q_INVOKABLE kestrin::ui::StateFace needsAction() const { return StateFace::needsAction(); }
    Q_INVOKABLE kestrin::ui::StateFace off() const { return StateFace::off(); }
};

// Makes `StateFace` a value type QML can hold, compare and hand back.
struct StateFaceValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::StateFace)
    QML_VALUE_TYPE(stateFace)
};

}  // namespace kestrin::ui
