#include "Porvalis/MainView/TileSource.h"

#include "Porvalis/MainView/TileLine.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

TileSource::TileSource(QObject* parent) : QObject(parent) {}

QObject* TileSource::model() const {
    return model_.data();
}

void TileSource::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_) return;
    for (const auto& connection : following_) disconnect(connection);
    following_.clear();
    model_ = typed;
    if (typed) {
        const auto* table = &typed->cardTable();
        following_ = {connect(table, &CardTable::dataChanged, this,
                              [this](const QModelIndex& first, const QModelIndex& last) {
                                  if (row_ >= first.row() && row_ <= last.row()) emit changed();
                              }),
                      connect(table, &CardTable::modelReset, this, &TileSource::reload),
                      connect(typed, &PorvalisModel::justInstalledChanged, this, &TileSource::changed)};
    }
    emit modelChanged();
    reload();
}

void TileSource::setCardId(const QString& id) {
    if (id == cardId_) return;
    cardId_ = id;
    emit cardIdChanged();
    reload();
}

void TileSource::reload() {
    row_ = model_ ? model_->cardTable().rowOf(cardId_.toStdString()) : -1;
    emit changed();
}

const CardInput* TileSource::card() const {
    return model_ && row_ >= 0 ? &model_->cardTable().card(row_) : nullptr;
}

const CardView* TileSource::view() const {
    return model_ && row_ >= 0 ? &model_->cardTable().view(row_) : nullptr;
}

bool TileSource::exists() const {
    return card() != nullptr;
}

QString TileSource::name() const {
    return exists() ? QString::fromStdString(card()->row.name) : QString();
}

QString TileSource::accentName() const {
    return QString::fromStdString(accent().name());
}

kestrin::ui::Accent TileSource::accent() const {
    return kestrin::ui::Accent(kestrin::AccentPair::named(exists() ? card()->row.accent : std::string()));
}

QString TileSource::installedPath() const {
    return exists() && card()->installed ? QString::fromStdString(card()->installed->url.string())
                                         : QString();
}

QString TileSource::stateLine() const {
    return exists() ? QString::fromStdString(view()->stateLine) : QString();
}

bool TileSource::warning() const {
    return exists() && view()->warning;
}

bool TileSource::justInstalled() const {
    return model_ && model_->justInstalled().contains(cardId_.toStdString());
}

QString TileSource::line() const {
    return exists() ? QString::fromStdString(tileLine(*view(), card()->row).text) : QString();
}

bool TileSource::lineWarning() const {
    return exists() && tileLine(*view(), card()->row).warning;
}

int TileSource::lineLimit() const {
    return exists() ? tileLine(*view(), card()->row).maximumLines.value_or(0) : 0;
}

bool TileSource::showsMenu() const {
    return exists() && view()->showsMenu;
}

bool TileSource::managed() const {
    return exists() && card()->isManaged();
}

QString TileSource::accessibilityDescription() const {
    const auto value = exists() ? QString::fromStdString(view()->accessibilityValue) : QString();
    const auto hint = QString::fromStdString(Copy::Porvalis::axOpensDetails());
    return value.isEmpty() ? hint : value + QStringLiteral(", ") + hint;
}

MainControlLook TileSource::control() const {
    return MainControlLook::make(exists() ? *view() : CardView{}, false);
}

MainControlLook TileSource::largeControl() const {
    return MainControlLook::make(exists() ? *view() : CardView{}, true);
}

QVariantMap TileSource::texts() const {
    namespace Text = Copy::Porvalis;
    return {{"more", QString::fromStdString(Text::buttonMore())},
            {"showInFinder", QString::fromStdString(Text::buttonShowInFinder())},
            {"remove", QString::fromStdString(Text::buttonRemove())},
            {"opensDetails", QString::fromStdString(Text::axOpensDetails())}};
}

void TileSource::openDetail() const {
    if (model_) model_->setDetail(cardId_.toStdString());
}

void TileSource::primaryAction(const QString& id) const {
    if (model_) model_->primaryAction(id.toStdString());
}

void TileSource::reveal() const {
    const auto card = model_ ? model_->card(cardId_.toStdString()) : std::nullopt;
    if (!card || !card->isManaged()) return;
    model_->system().mac.revealPath(card->installed->url);
}

void TileSource::remove() const {
    const auto card = model_ ? model_->card(cardId_.toStdString()) : std::nullopt;
    if (card && card->isManaged()) model_->requestRemove(cardId_.toStdString());
}

}  // namespace porvalis
