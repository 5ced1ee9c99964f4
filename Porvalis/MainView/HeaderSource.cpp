/*
 * Computes the header's texts on each read from the model's cards and product context, holding no
 * copy of its own. Without a model the texts and titles are empty, while the list of filters is
 * still complete.
 */
#include "Porvalis/MainView/HeaderSource.h"

#include "KestrinUI/Core/AppContext.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Grid/GridLogic.h"

namespace porvalis {

HeaderSource::HeaderSource(QObject* parent) : ModelBridge(parent) {
    // The scanned flag is followed as well because the header line depends on it, even if the
    // cards stay the same.
    follow({&PorvalisModel::cardsChanged, &PorvalisModel::scannedChanged}, [this] { emit cardsChanged(); });
}

QString HeaderSource::productName() const {
    return model() ? QString::fromStdString(model()->context().product().name) : QString();
}

QString HeaderSource::line() const {
    // How many are installed is not known before the first scan.
    return model() && model()->scanned() ? QString::fromStdString(GridLogic::header(model()->cards()))
                                         : QString();
}

QStringList HeaderSource::filters() const {
    QStringList raws;
    // This list carries the display order; the map of titles is sorted by key and cannot give it.
    for (const auto filter : GridLogic::allFilters) raws.append(QString::fromUtf8(GridLogic::raw(filter)));
    return raws;
}

QVariantMap HeaderSource::filterTitles() const {
    QVariantMap titles;
    if (!model()) return titles;
    for (const auto filter : GridLogic::allFilters) {
        titles.insert(QString::fromUtf8(GridLogic::raw(filter)),
                      QString::fromStdString(GridLogic::filterTitle(filter, model()->cards())));
    }
    return titles;
}

}  // namespace porvalis
