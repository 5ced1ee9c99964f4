#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "Porvalis/Pieces/MainControlLook.h"

namespace porvalis {

class PorvalisModel;

// One card's pieces as QML binds them: the model's current `CardView` of `cardId`, re-read
// whenever the model publishes cards or the just-installed marks.
class CardSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY cardIdChanged)
    Q_PROPERTY(QString stateLine READ stateLine NOTIFY viewChanged)
    Q_PROPERTY(bool warning READ warning NOTIFY viewChanged)
    Q_PROPERTY(bool justInstalled READ justInstalled NOTIFY viewChanged)
    // The main control in its large form, as the detail page shows it.
    Q_PROPERTY(porvalis::MainControlLook largeControl READ largeControl NOTIFY viewChanged)

public:
    explicit CardSource(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    QString cardId() const { return cardId_; }
    void setCardId(const QString& id);
    QString stateLine() const;
    bool warning() const;
    bool justInstalled() const;

    MainControlLook largeControl() const;
    // The card's main button: the model decides now what it does.
    Q_INVOKABLE void primaryAction(const QString& id) const;

signals:
    void modelChanged();
    void cardIdChanged();
    void viewChanged();

private:
    CardView view() const;

    QPointer<PorvalisModel> model_;
    QString cardId_;
    QMetaObject::Connection cards_;
    QMetaObject::Connection marks_;
};

}  // namespace porvalis
