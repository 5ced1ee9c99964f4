#include "Porvalis/MainView/TileSource.h"

#include <QUrl>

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
    disconnect(cards_);
    disconnect(marks_);
    model_ = typed;
    if (typed) {
        cards_ = connect(typed, &PorvalisModel::cardsChanged, this, &TileSource::reload);
        marks_ = connect(typed, &PorvalisModel::justInstalledChanged, this, &TileSource::changed);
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
    card_ = model_ ? model_->card(cardId_.toStdString()) : std::nullopt;
    view_ = model_ ? model_->cardView(cardId_.toStdString()) : std::nullopt;
    emit changed();
}

bool TileSource::exists() const {
    return card_ && view_;
}

QString TileSource::name() const {
    return card_ ? QString::fromStdString(card_->row.name) : QString();
}

QString TileSource::accentName() const {
    return QString::fromStdString(accent().name());
}

kestrin::ui::Accent TileSource::accent() const {
    return kestrin::ui::Accent(kestrin::AccentPair::named(card_ ? card_->row.accent : std::string()));
}

QString TileSource::installedPath() const {
    return card_ && card_->installed ? QString::fromStdString(card_->installed->url.string()) : QString();
}

QString TileSource::stateLine() const {
    return view_ ? QString::fromStdString(view_->stateLine) : QString();
}

bool TileSource::warning() const {
    return view_ && view_->warning;
}

bool TileSource::justInstalled() const {
    return model_ && model_->justInstalled().contains(cardId_.toStdString());
}

QString TileSource::line() const {
    return exists() ? QString::fromStdString(tileLine(*view_, card_->row).text) : QString();
}

bool TileSource::lineWarning() const {
    return exists() && tileLine(*view_, card_->row).warning;
}

int TileSource::lineLimit() const {
    return exists() ? tileLine(*view_, card_->row).maximumLines.value_or(0) : 0;
}

bool TileSource::showsMenu() const {
    return view_ && view_->showsMenu;
}

bool TileSource::managed() const {
    return card_ && card_->isManaged();
}

QString TileSource::accessibilityDescription() const {
    const auto value = view_ ? QString::fromStdString(view_->accessibilityValue) : QString();
    const auto hint = QString::fromStdString(Copy::Porvalis::axOpensDetails());
    return value.isEmpty() ? hint : value + QStringLiteral(", ") + hint;
}

MainControlLook TileSource::control() const {
    return MainControlLook::make(view_.value_or(CardView{}), false);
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
    model_->system().mac.reveal({QUrl::fromLocalFile(QString::fromStdString(card->installed->url.string()))});
}

void TileSource::remove() const {
    const auto card = model_ ? model_->card(cardId_.toStdString()) : std::nullopt;
    if (card && card->isManaged()) model_->requestRemove(cardId_.toStdString());
}

}  // namespace porvalis
