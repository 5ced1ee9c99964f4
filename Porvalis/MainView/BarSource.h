#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "Porvalis/MainView/BarButtonLook.h"

namespace porvalis {

class PorvalisModel;

// The bottom bar's pair as QML binds it: the model's published `bar()`.
class BarSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString line READ line NOTIFY barChanged)
    // {title, prominent}, or undefined when the bar has no button.
    Q_PROPERTY(QVariant button READ button NOTIFY barChanged)

public:
    explicit BarSource(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    QString line() const;
    QVariant button() const;
    // Runs the button's action; the asynchronous ones are queued, so this returns at once.
    Q_INVOKABLE void press() const;

signals:
    void modelChanged();
    void barChanged();

private:
    QPointer<PorvalisModel> model_;
    QMetaObject::Connection changed_;
};

}  // namespace porvalis
