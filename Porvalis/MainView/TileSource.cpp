/*
 * Turns one card of the model's table into values QML can bind. The id is resolved to a row index
 * in reload(), and the getters reach the card and its view through that index at the time of the
 * call, so only the id and the index are kept here. Signals from the model end in changed(), with
 * a new lookup first when the row may have moved. The actions hand the id, not the row, to the
 * model.
 */
#include "Porvalis/MainView/TileSource.h"

#include "Porvalis/MainView/TileLine.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/Pieces/AppIcons.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

TileSource::TileSource(QObject* parent) : ModelBridge(parent) {
    // The row goes in as a function, not as a number, because reload() changes row_ long after
    // this constructor has run.
    followCard([this] { return row_; }, [this] { emit changed(); }, [this] { reload(); });
    // The card's reset reads a new model.
    follow(
        {&PorvalisModel::justInstalledChanged}, [this] { emit changed(); }, OnNewModel::wait);
}

void TileSource::setCardId(const QString& id) {
    // An equal id returns before any signal, so a repeated write makes no binding read again.
    if (id == cardId_) return;
    cardId_ = id;
    emit cardIdChanged();
    reload();
}

void TileSource::reload() {
    // Without a model the row is -1, which card() and view() turn into null.
    row_ = model() ? model()->cardTable().rowOf(cardId_.toStdString()) : -1;
    emit changed();
}

const CardInput* TileSource::card() const {
    // The pointer leads into the model's table: use it at once and do not keep it past a change of
    // the table.
    return model() && row_ >= 0 ? &model()->cardTable().card(row_) : nullptr;
}

const CardView* TileSource::view() const {
    return model() && row_ >= 0 ? &model()->cardTable().view(row_) : nullptr;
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
    // Without a card the empty name goes in, so QML still gets a pair to draw with.
    return kestrin::ui::Accent(kestrin::AccentPair::named(exists() ? card()->row.accent : std::string()));
}

QString TileSource::installedPath() const {
    return exists() && card()->installed ? QString::fromStdString(card()->installed->url.string())
                                         : QString();
}

QString TileSource::installedIcon() const {
    return exists() ? AppIcons::shownIcon(card()->installed) : QString();
}

QString TileSource::stateLine() const {
    return exists() ? QString::fromStdString(view()->stateLine) : QString();
}

bool TileSource::warning() const {
    return exists() && view()->warning;
}

bool TileSource::justInstalled() const {
    return model() && model()->justInstalled().contains(cardId_.toStdString());
}

QString TileSource::line() const {
    return exists() ? QString::fromStdString(tileLine(*view(), card()->row).text) : QString();
}

bool TileSource::lineWarning() const {
    return exists() && tileLine(*view(), card()->row).warning;
}

int TileSource::lineLimit() const {
    // A calm card gives 3; a warning has no maximum, and like a missing card gives 0.
    return exists() ? tileLine(*view(), card()->row).maximumLines.value_or(0) : 0;
}

bool TileSource::showsMenu() const {
    return exists() && view()->showsMenu;
}

bool TileSource::answers() const {
    // exists() is true only with a model, so model() needs no test of its own here.
    return exists() && model()->allows(PorvalisModel::MenuAction::showInFinder, cardId_.toStdString());
}

QString TileSource::accessibilityDescription() const {
    const auto value = exists() ? QString::fromStdString(view()->accessibilityValue) : QString();
    const auto hint = QString::fromStdString(Copy::Porvalis::axOpensDetails());
    // The hint stands alone when the value is empty, so no stray comma is read out.
    return value.isEmpty() ? hint : value + QStringLiteral(", ") + hint;
}

MainControlLook TileSource::control() const {
    return MainControlLook::make(exists() ? *view() : CardView{}, false);
}

MainControlLook TileSource::largeControl() const {
    return MainControlLook::make(exists() ? *view() : CardView{}, true);
}

void TileSource::openDetail() const {
    if (model()) model()->setDetail(cardId_.toStdString());
}

void TileSource::primaryAction(const QString& id) const {
    if (model()) model()->primaryAction(id.toStdString());
}

void TileSource::reveal() const {
    const auto id = cardId_.toStdString();
    const auto copy = model() ? model()->handledCopy(id) : std::nullopt;
    // Permission is asked at the moment of the call, as the `answers` value QML last read may be
    // older.
    if (!copy || !model()->allows(PorvalisModel::MenuAction::showInFinder, id)) return;
    model()->system().mac.revealPath(*copy);
}

void TileSource::remove() const {
    if (model()) model()->requestRemove(cardId_.toStdString());
}

}  // namespace porvalis
