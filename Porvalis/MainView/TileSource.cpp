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
        cards_ = connect(typed, &PorvalisModel::cardsChanged, this, &TileSource::changed);
        marks_ = connect(typed, &PorvalisModel::justInstalledChanged, this, &TileSource::changed);
    }
    emit modelChanged();
    emit changed();
}

void TileSource::setCardId(const QString& id) {
    if (id == cardId_) return;
    cardId_ = id;
    emit cardIdChanged();
    emit changed();
}

namespace {

std::optional<CardInput> cardOf(const PorvalisModel* model, const QString& id) {
    if (!model) return std::nullopt;
    return model->card(id.toStdString());
}

CardView viewOf(const PorvalisModel* model, const QString& id) {
    if (!model) return {};
    return model->cardView(id.toStdString()).value_or(CardView{});
}

}  // namespace

bool TileSource::exists() const {
    return model_ && model_->card(cardId_.toStdString()) && model_->cardView(cardId_.toStdString());
}

QString TileSource::name() const {
    const auto card = cardOf(model_, cardId_);
    return card ? QString::fromStdString(card->row.name) : QString();
}

QString TileSource::accentName() const {
    return QString::fromStdString(accent().name());
}

kestrin::ui::Accent TileSource::accent() const {
    const auto card = cardOf(model_, cardId_);
    return kestrin::ui::Accent(kestrin::AccentPair::named(card ? card->row.accent : std::string()));
}

QString TileSource::installedPath() const {
    const auto card = cardOf(model_, cardId_);
    return card && card->installed ? QString::fromStdString(card->installed->url.string()) : QString();
}

QString TileSource::stateLine() const {
    return QString::fromStdString(viewOf(model_, cardId_).stateLine);
}

bool TileSource::warning() const {
    return viewOf(model_, cardId_).warning;
}

bool TileSource::justInstalled() const {
    return model_ && model_->justInstalled().contains(cardId_.toStdString());
}

QString TileSource::line() const {
    const auto card = cardOf(model_, cardId_);
    return card ? QString::fromStdString(tileLine(viewOf(model_, cardId_), card->row).text) : QString();
}

bool TileSource::lineWarning() const {
    const auto card = cardOf(model_, cardId_);
    return card && tileLine(viewOf(model_, cardId_), card->row).warning;
}

int TileSource::lineLimit() const {
    const auto card = cardOf(model_, cardId_);
    return card ? tileLine(viewOf(model_, cardId_), card->row).maximumLines.value_or(0) : 0;
}

bool TileSource::showsMenu() const {
    return viewOf(model_, cardId_).showsMenu;
}

bool TileSource::managed() const {
    const auto card = cardOf(model_, cardId_);
    return card && card->isManaged();
}

QString TileSource::accessibilityDescription() const {
    const auto value = QString::fromStdString(viewOf(model_, cardId_).accessibilityValue);
    const auto hint = QString::fromStdString(Copy::Porvalis::axOpensDetails());
    return value.isEmpty() ? hint : value + QStringLiteral(", ") + hint;
}

MainControlLook TileSource::control() const {
    return MainControlLook::make(viewOf(model_, cardId_), false);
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
    const auto card = cardOf(model_, cardId_);
    if (!card || !card->isManaged()) return;
    model_->system().mac.reveal({QUrl::fromLocalFile(QString::fromStdString(card->installed->url.string()))});
}

void TileSource::remove() const {
    const auto card = cardOf(model_, cardId_);
    if (card && card->isManaged()) model_->requestRemove(cardId_.toStdString());
}

}  // namespace porvalis
