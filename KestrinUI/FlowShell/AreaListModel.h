#pragma once
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QVariant>

#include "KestrinUI/FlowShell/FlowArea.h"

namespace kestrin::ui {

// The sidebar's tiles keyed by area id: a new list of areas removes, moves, inserts and updates
// rows rather than resetting them, so a tile keeps its delegate (and its animations) while its
// area stays in the list. Role `area`: the FlowArea. Equal ids are the caller's to avoid; they
// are kept as given.
class AreaListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList areas READ areas WRITE setAreas NOTIFY areasChanged)

public:
    enum Role { AreaRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    QVariantList areas() const;
    void setAreas(const QVariantList& areas);
    void setAreas(const QList<FlowArea>& areas);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void areasChanged();

private:
    QList<FlowArea> rows_;
};

}  // namespace kestrin::ui
