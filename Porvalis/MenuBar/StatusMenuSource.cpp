/*
 * Lets QML read the status menu from the model and act on it. The model's signals are passed on as
 * this object's own, and the getters read the model afresh, so no value is cached here. With no
 * model the getters give empty or false values and the calls on the model do nothing. What
 * updateAll and open report through their callbacks reaches QML as signals.
 */
#include "Porvalis/MenuBar/StatusMenuSource.h"

#include <QPointer>
#include <QVariantMap>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtText.h"
#include "Porvalis/MenuBar/StatusMenuState.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/Pieces/AppIcons.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

using kestrin::ui::qtText;

// Built anew for each read, so showsUpdateAll and rows each work through the cards themselves.
StatusMenuState stateOf(const PorvalisModel& model) {
    return StatusMenuState::make(model.cards(), model.isBusy());
}

}  // namespace

StatusMenuSource::StatusMenuSource(QObject* parent) : ModelBridge(parent) {
    follow({&PorvalisModel::statusLineChanged}, [this] { emit lineChanged(); });
    follow({&PorvalisModel::checkingUpdatesChanged}, [this] { emit checkingChanged(); });
    // The cards carry the jobs and updates under way, and with them the busy flag.
    follow({&PorvalisModel::cardsChanged}, [this] { emit stateChanged(); });
}

QString StatusMenuSource::productName() const {
    return model() ? qtText(model()->context().product().name) : QString();
}

QString StatusMenuSource::line() const {
    return model() ? model()->statusLineText() : QString();
}

bool StatusMenuSource::showsUpdateAll() const {
    return model() && stateOf(*model()).showsUpdateAll;
}

bool StatusMenuSource::checking() const {
    return model() && model()->checkingUpdates();
}

QVariantList StatusMenuSource::rows() const {
    QVariantList list;
    if (!model()) return list;
    for (const auto& row : stateOf(*model()).rows) {
        // "installed" says only whether there is a copy; the copy itself goes to the icon lookup.
        list.append(QVariantMap{{"id", qtText(row.id)},
                                {"name", qtText(row.name)},
                                {"accent", qtText(row.accent)},
                                {"installed", row.installed.has_value()},
                                {"icon", AppIcons::shownIcon(row.installed)},
                                {"label", qtText(row.label)}});
    }
    return list;
}

void StatusMenuSource::updateAll() {
    if (!model()) return;
    // The QPointer turns null once this object is destroyed, so a callback that runs after that
    // emits nothing.
    model()->updateAll([self = QPointer<StatusMenuSource>(this)] {
        if (self) emit self->asksFirst();
    });
}

void StatusMenuSource::open(const QString& id) {
    if (!model()) return;
    model()->open(id.toStdString(), [self = QPointer<StatusMenuSource>(this)](OpenOutcome outcome) {
        // Outcomes that are not refusals raise no signal.
        if (self && isRefusal(outcome)) emit self->refused();
    });
}

void StatusMenuSource::check() {
    if (model()) model()->checkEverythingNow();
}

void StatusMenuSource::quit() const {
    // The quit call may be unset, so it is tested before it is made.
    if (model() && model()->system().mac.quit) model()->system().mac.quit();
}

// With "b" hovered, leaving "a" keeps "b" and leaving "b" gives "". This needs no model.
QString StatusMenuSource::hoverAfterLeaving(const QString& hovered, const QString& row) const {
    return qtText(StatusMenuState::hoverAfterLeaving(hovered.toStdString(), row.toStdString()));
}

}  // namespace porvalis
