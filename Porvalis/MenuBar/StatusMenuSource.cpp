#include "Porvalis/MenuBar/StatusMenuSource.h"

#include <QVariantMap>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtText.h"
#include "Porvalis/MenuBar/StatusMenuState.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

using kestrin::ui::qtText;

StatusMenuState stateOf(const PorvalisModel& model) {
    return StatusMenuState::make(model.cards(), model.isBusy());
}

}  // namespace

StatusMenuSource::StatusMenuSource(QObject* parent) : QObject(parent) {}

QObject* StatusMenuSource::model() const {
    return model_.data();
}

void StatusMenuSource::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    model_ = typed;
    if (typed) {
        connections_ = {
            connect(typed, &PorvalisModel::statusLineChanged, this, &StatusMenuSource::lineChanged),
            connect(typed, &PorvalisModel::checkingUpdatesChanged, this, &StatusMenuSource::checkingChanged),
            // The cards carry the jobs and updates under way, and with them the busy flag.
            connect(typed, &PorvalisModel::cardsChanged, this, &StatusMenuSource::stateChanged)};
    }
    emit modelChanged();
    emit lineChanged();
    emit checkingChanged();
    emit stateChanged();
}

QString StatusMenuSource::productName() const {
    return model_ ? qtText(model_->context().product().name) : QString();
}

QString StatusMenuSource::line() const {
    return model_ ? model_->statusLineText() : QString();
}

bool StatusMenuSource::showsUpdateAll() const {
    return model_ && stateOf(*model_).showsUpdateAll;
}

bool StatusMenuSource::checking() const {
    return model_ && model_->checkingUpdates();
}

QVariantList StatusMenuSource::rows() const {
    QVariantList list;
    if (!model_) return list;
    for (const auto& row : stateOf(*model_).rows) {
        list.append(QVariantMap{{"id", qtText(row.id)},
                                {"name", qtText(row.name)},
                                {"accent", qtText(row.accent)},
                                {"installed", row.installed ? qtText(row.installed->string()) : QString()},
                                {"label", qtText(row.label)}});
    }
    return list;
}

QVariantMap StatusMenuSource::texts() const {
    namespace Hub = kestrin::Copy::Porvalis;
    const auto name = model_ ? model_->context().product().name : std::string();
    return {{"updateAll", qtText(Hub::menuUpdateAll())},
            {"installed", qtText(Hub::menubarInstalled())},
            {"open", qtText(Hub::menubarOpen())},
            {"check", qtText(Hub::menubarCheck())},
            {"settings", qtText(kestrin::Copy::Menus::settings())},
            {"quit", qtText(kestrin::Copy::Menus::quit(name))}};
}

bool StatusMenuSource::updateAll() const {
    if (!model_) return false;
    model_->updateAll();
    return model_->confirm().has_value();
}

void StatusMenuSource::open(const QString& id) const {
    if (model_) model_->open(id.toStdString());
}

void StatusMenuSource::check() {
    if (model_) model_->checkEverythingNow();
}

void StatusMenuSource::quit() const {
    if (model_ && model_->system().mac.quit) model_->system().mac.quit();
}

QString StatusMenuSource::hoverAfterLeaving(const QString& hovered, const QString& row) const {
    return qtText(StatusMenuState::hoverAfterLeaving(hovered.toStdString(), row.toStdString()));
}

}  // namespace porvalis
