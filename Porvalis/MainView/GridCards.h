#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace porvalis {

class PorvalisModel;

// The ids of the cards the grid shows, `GridLogic::cards` of the model's cards and filter in that
// order. `ids` is announced only when the list itself changes, so tiles outlive the card rebuilds
// of a running job. Main thread.
class GridCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)

public:
    explicit GridCards(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    QStringList ids() const { return ids_; }

    // The column count for the scroll area's full width, side padding included: `GridLogic::columns`.
    Q_INVOKABLE static int columnsFor(double width);

signals:
    void modelChanged();
    void idsChanged();

private:
    void reload();

    QPointer<PorvalisModel> model_;
    QMetaObject::Connection cards_;
    QMetaObject::Connection filter_;
    QStringList ids_;
};

}  // namespace porvalis
