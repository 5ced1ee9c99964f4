#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// The header's texts as QML binds them: the product's name as the configuration gives it (never
// looked up as a text), `GridLogic::header` of the cards once they are scanned (empty before), and the filter
// picker's choices by raw name with `GridLogic::filterTitle` of each. Main thread.
class HeaderSource : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString productName READ productName NOTIFY modelChanged)
    Q_PROPERTY(QString line READ line NOTIFY cardsChanged)
    // "all", "installed", "updates", in the picker's order.
    Q_PROPERTY(QStringList filters READ filters CONSTANT)
    // Raw name to title.
    Q_PROPERTY(QVariantMap filterTitles READ filterTitles NOTIFY cardsChanged)

public:
    explicit HeaderSource(QObject* parent = nullptr);

    QString productName() const;
    QString line() const;
    QStringList filters() const;
    QVariantMap filterTitles() const;

signals:
    void cardsChanged();
};

}  // namespace porvalis
