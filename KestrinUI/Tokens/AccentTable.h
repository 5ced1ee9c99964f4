#pragma once
#include <QtQml/qqml.h>
#include <QObject>

#include "KestrinUI/Core/Accent.h"

namespace kestrin::ui {

// Accent values in QML: `Environment.accent: Accent.forPair("velvik")`.
class AccentTable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Accent)
    QML_SINGLETON

public:
    using QObject::QObject;
    // The pair named `identifier`, else pearl.
    Q_INVOKABLE kestrin::ui::Accent forPair(const QString& identifier) const;
    // The family's default, the first of the table.
    Q_INVOKABLE kestrin::ui::Accent orvey() const { return Accent(); }
};

// Makes `Accent` a value type QML can hold, compare and hand back.
struct AccentValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::Accent)
    QML_VALUE_TYPE(accent)
};

}  // namespace kestrin::ui
