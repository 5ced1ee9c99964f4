/*
 * Gathers everything the detail page of one app shows into maps, lists and flags that QML can bind
 * to. A new app id, appearance or model, a change to the card's row, the copies or the shots, and
 * newly indexed images all lead to reload(), which rebuilds the whole state and then emits
 * `changed` once. DetailRules and GridLogic make the decisions; this class fetches their input and
 * converts the results. The actions at the end go back to the model under the current app id, and
 * do nothing without a model.
 */
#include "Porvalis/Detail/DetailSource.h"

#include <unicode/calendar.h>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "KestrinUI/Core/QtText.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Detail/DetailRules.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/Pieces/AppIcons.h"
#include "Porvalis/Shots/ShotImages.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

namespace {

using kestrin::ui::qtText;

QStringList textList(const std::vector<std::string>& values) {
    QStringList list;
    for (const auto& value : values) list.append(qtText(value));
    return list;
}

// One shape for the current card and the history entries, so QML can draw both alike. Without a
// chip, `chip` is empty and `chipReady` is false, as an empty optional equals no value.
QVariantMap entryMap(const WhatsNew::Entry& entry) {
    return {{"version", qtText(entry.version)},
            {"heading", qtText(Copy::Porvalis::cardVersion(entry.version))},
            {"chip", entry.chip ? qtText(WhatsNew::label(*entry.chip)) : QString()},
            {"chipReady", entry.chip == WhatsNew::Chip::readyToInstall},
            {"age", qtText(entry.age)},
            {"notes", textList(entry.notes)},
            {"showsUpdate", entry.showsUpdate},
            {"spoken", qtText(entry.spoken)}};
}

// The user's calendar in their time zone, made once: ages are days in it.
const icu::Calendar& userCalendar() {
    // ICU's default locale and time zone are read at the first call. If creation throws, the
    // static stays uninitialized and the next call tries again.
    static const std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(status));
        if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));
        return made;
    }();
    return *calendar;
}

}  // namespace

DetailSource::DetailSource(QObject* parent) : ModelBridge(parent) {
    // Images can be indexed after the page was first filled; this brings them in without any
    // change in the model.
    connect(&Shots::ShotImages::instance(), &Shots::ShotImages::indexed, this, &DetailSource::reload);
    const auto refresh = [this] { reload(); };
    // model() needs no check here because the row is asked for only from a signal of that model's
    // card table. The id is read anew each time, so setAppId() needs no reconnecting.
    followCard([this] { return model()->cardTable().rowOf(appId_.toStdString()); }, refresh, refresh);
    // The card's reset reads a new model.
    follow({&PorvalisModel::copiesChanged, &PorvalisModel::shotsRevisionChanged}, refresh, OnNewModel::wait);
}

void DetailSource::setAppId(const QString& id) {
    if (id == appId_) return;
    appId_ = id;
    // Goes out before the reload, so a listener to this signal still reads the previous app's
    // content; the content's own signal is `changed`.
    emit appIdChanged();
    reload();
}

void DetailSource::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit darkChanged();
    // The appearance is an input to the choice of screenshots, so the images have to be fetched
    // again.
    reload();
}

void DetailSource::reload() {
    const auto id = appId_.toStdString();
    const auto card = model() ? model()->card(id) : std::nullopt;
    const auto view = model() ? model()->cardView(id) : std::nullopt;
    // The page needs both the card and its view; if either is missing, the app counts as absent.
    present_ = card && view;
    // Everything is emptied before it is refilled, so an absent app, or one without some part,
    // shows nothing left over from the app before it.
    row_.clear();
    facts_.clear();
    detailLine_.clear();
    failureReveal_.clear();
    sections_.clear();
    removable_ = false;
    revealable_ = false;
    whatsNew_.clear();
    points_.clear();
    images_.clear();
    otherCopies_.clear();
    if (present_) {
        const auto& row = card->row;
        row_ = {{"name", qtText(row.name)},
                {"line", qtText(row.line)},
                {"url", qtText(row.url.absoluteString())},
                {"accent", qtText(row.accent)},
                {"installed", card->installed ? qtText(card->installed->url.string()) : QString()},
                {"icon", AppIcons::shownIcon(card->installed)}};
        for (const auto& fact : GridLogic::facts(*card)) {
            facts_.append(QVariantMap{{"label", qtText(fact.label)}, {"value", qtText(fact.value)}});
        }
        detailLine_ = view->detailLine ? qtText(*view->detailLine) : QString();
        // Stays empty when there is nothing to reveal, and reveal() ignores an empty path.
        if (const auto reveal = DetailRules::failureReveal(*card)) failureReveal_ = qtText(reveal->string());

        // Ages are worked out against the present moment, so they are as of the last reload and
        // don't advance by themselves.
        const auto block = WhatsNew::make(
            row, card->installed.has_value(),
            card->installed ? std::optional<std::string>(card->installed->version) : std::nullopt,
            card->update, std::chrono::system_clock::now(), userCalendar());
        // Without a block the map stays empty, and both What's New flags below come out false.
        if (block) {
            QVariantList history;
            for (const auto& entry : block->history) history.append(entryMap(entry));
            whatsNew_ = {{"card", entryMap(block->card)},
                         {"foot", block->foot ? qtText(*block->foot) : QString()},
                         {"history", history},
                         {"hasHistory", block->hasHistory()},
                         {"olderOnWebsite", block->olderOnWebsite}};
        }
        points_ = textList(row.points);

        const auto shots = Shots::ShotImages::instance().images(row, dark_);
        for (const auto& image : shots)
            images_.append(QVariantMap{{"source", image.source}, {"caption", image.caption}});
        // Kept as a member because step() needs the count later, when an arrow key arrives. It
        // must match `images_`, so it is set to 0 when the app is absent.
        imageCount_ = static_cast<std::int64_t>(shots.size());

        // Has to follow the images and the What's New block, since both decide which sections
        // show.
        const auto sections = DetailRules::sections(*card, block, imageCount_);
        sections_ = {{"manage", sections.manage},
                     {"whatsNewAbove", sections.whatsNewAbove},
                     {"whatItDoes", sections.whatItDoes},
                     {"shots", sections.shots},
                     {"whatsNewBelow", sections.whatsNewBelow}};
        removable_ = model()->allows(PorvalisModel::MenuAction::remove, id);
        revealable_ = model()->allows(PorvalisModel::MenuAction::showInFinder, id);

        // An app without an entry in the model's copies simply gets an empty list; find() avoids
        // assuming there is one.
        const auto found = model()->copies().find(id);
        if (found != model()->copies().end()) {
            for (const auto& copy : DetailRules::otherCopies(found->second, card->installed)) {
                otherCopies_.append(QVariantMap{
                    {"path", qtText(copy.url.string())},
                    {"line", qtText(Copy::Porvalis::detailAnotherCopy(Copy::Porvalis::place(copy.url)))}});
            }
        }
    } else {
        imageCount_ = 0;
    }
    // Sent once at the end and also for an absent app, so a view never reads a half-filled state
    // and does learn that the page is empty.
    emit changed();
}

// Cuts the list at the counts DetailRules gives. Five points at width 600 yield counts 3 and 2, so
// the columns are points 0 to 2 and 3 to 4; at 500 there is one column of five.
QVariantList DetailSource::pointColumns(const QStringList& points, double width) const {
    QVariantList columns;
    qsizetype next = 0;
    for (const auto count : DetailRules::pointColumns(points.size(), width)) {
        columns.append(points.mid(next, count));
        next += count;
    }
    return columns;
}

double DetailSource::factPixelSize(double full, double oneLine, double width) const {
    return DetailRules::factPixelSize(full, oneLine, width);
}

void DetailSource::primaryAction() const {
    if (model()) model()->primaryAction(appId_.toStdString());
}

void DetailSource::requestRemove() const {
    if (model()) model()->requestRemove(appId_.toStdString());
}

void DetailSource::reveal(const QString& path) const {
    if (!model() || path.isEmpty()) return;
    const std::filesystem::path place(path.toStdString());
    // The place may have gone since the last reload, so it is asked again now, and nothing happens
    // if it no longer answers.
    if (platform::PlaceReader::live().answers(place)) model()->system().mac.revealPath(place);
}

// The result tells whether the key was used. It is false without a model or an open viewer, and
// true at the first or last image too, where the index stays the same.
bool DetailSource::step(int delta) const {
    if (!model()) return false;
    const auto next = DetailRules::step(model()->shot(), delta, imageCount_);
    if (!next) return false;
    model()->setShot(static_cast<int>(*next));
    return true;
}

}  // namespace porvalis
