#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariant>

#include "Porvalis/Bridge/ModelBridge.h"
#include "Porvalis/MainView/BarButtonLook.h"

namespace porvalis {

// The bottom bar's pair as QML binds it: the model's published `bar()`.
class BarSource : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString line READ line NOTIFY barChanged)
    // {title, prominent}, or undefined when the bar has no button.
    Q_PROPERTY(QVariant button READ button NOTIFY barChanged)

public:
    explicit BarSource(QObject* parent = nullptr);

    QString line() const;
    QVariant button() const;
    // Runs the button's action; the asynchronous ones are queued, so this returns at once.
    Q_INVOKABLE void press() const;

signals:
    void barChanged();
};

}  // namespace porvalis
