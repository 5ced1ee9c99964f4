#pragma once
#include <QtQml/qqmlregistration.h>
#include <QStringList>

#include "Porvalis/Bridge/ModelBridge.h"
#include "PorvalisCore/Grid/GridLogic.h"

namespace porvalis {

// The ids of the cards the grid shows, `GridLogic::cards` of the model's cards and filter in that
// order, and the grid's layout by `GridLogic` for the scroll area's full `width`: the columns (3
// until a width is given), each tile's width, the rows and the metrics. `ids` is announced only
// when the list itself changes, so tiles outlive the card rebuilds of a running job. Main thread.
class GridCards : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY layoutChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)
    Q_PROPERTY(double sidePadding READ sidePadding CONSTANT)
    Q_PROPERTY(double gap READ gap CONSTANT)
    Q_PROPERTY(double minimumTileHeight READ minimumTileHeight CONSTANT)

public:
    explicit GridCards(QObject* parent = nullptr);

    QStringList ids() const { return ids_; }

    double width() const { return width_; }
    void setWidth(double width);
    int columns() const;
    double tileWidth() const;
    int rowCount() const;
    static double sidePadding() { return GridLogic::sidePadding; }
    static double gap() { return GridLogic::gap; }
    static double minimumTileHeight() { return GridLogic::minimumTileHeight; }

    // The ids of row `row` of `ids` in `columns`: `GridLogic::rowSpan`. Both are arguments so that
    // a binding follows them.
    Q_INVOKABLE static QStringList row(const QStringList& ids, int row, int columns);

signals:
    void idsChanged();
    void layoutChanged();
    void rowCountChanged();

private:
    void reload();
    void updateRowCount();

    QStringList ids_;
    double width_ = 0;
    int rowCount_ = 0;
};

}  // namespace porvalis
