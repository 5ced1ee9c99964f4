#include "Porvalis/App/AppIntents.h"

#include <QPointer>
#include <utility>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace copy = kestrin::Copy::Porvalis;

AppIntents::Failure notReady() {
    return {AppIntents::Failure::Kind::notReady, copy::intentNotReady()};
}

// The caller's text cut to `AppIntents::quotedLength` characters (UTF-8), marked when cut.
std::string quoted(const std::string& text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (characters++ == AppIntents::quotedLength) return text.substr(0, at) + "…";
    }
    return text;
}

std::string summary(const PorvalisModel& model) {
    std::vector<std::string> names;
    for (const auto& card : model.cards())
        if (card.hasUpdate()) names.push_back(card.row.name);
    return copy::intentUpdates(names);
}

// Answers once no check runs, from the state the last one left.
void answerWhenChecksEnd(QPointer<PorvalisModel> model,
                         std::function<void(AppIntents::Result<std::string>)> done) {
    if (!model) return done(notReady());
    if (!model->checkingUpdates()) {
        if (model->updatesFailed())
            return done(
                AppIntents::Failure{AppIntents::Failure::Kind::offline,
                                    model->updatesSlow() ? copy::barCheckSlow() : copy::barCheckFailed()});
        return done(summary(*model));
    }
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(model, &PorvalisModel::checkingUpdatesChanged, model, [model, done, waiting] {
        if (model->checkingUpdates()) return;
        QObject::disconnect(*waiting);
        answerWhenChecksEnd(model, done);
    });
}

AppIntents::Apps appsOf(const PorvalisModel& model, const std::function<bool(const std::string&)>& wanted) {
    AppIntents::Apps apps;
    for (const auto& card : model.cards())
        if (wanted(card.row.id)) apps.emplace_back(card.row.id, card.row.name);
    return apps;
}

// Why a card offers no Open. The hub's own refusals, a copy that does not answer and one refused as
// others can or could change it, are told as their own errors in the words the card shows; every
// other case (not installed, installing, failed, offering an update) is not installed.
AppIntents::Failure notOpenable(const CardInput& card, const std::optional<CardView>& view) {
    using Kind = AppIntents::Failure::Kind;
    if (view && view->detailLine) {
        // As the card decides (CardLogic): the copy's silence is said unless work under way shows.
        if (card.installed && !card.installed->answers && !card.openOnly && !card.isBusy())
            return {Kind::unanswered, *view->detailLine};
        // Said beside "Not installed" unless a failure or a fresh install shows.
        if (const auto* refused = card.offeredRefusal(); refused && !card.failure && !card.awaitsCopy()) {
            using Why = CardInput::Refused::Why;
            if (refused->why == Why::unreadable) return {Kind::notOpened, *view->detailLine};
            return {refused->why == Why::changed          ? Kind::changed
                    : refused->why == Why::heldForWriting ? Kind::heldForWriting
                                                          : Kind::othersCanChange,
                    *view->detailLine};
        }
    }
    return {Kind::notInstalled, copy::intentNotInstalled(card.row.name)};
}

}  // namespace

AppIntents::AppIntents(std::function<PorvalisModel*()> model) : model_(std::move(model)) {}

void AppIntents::openApp(const std::string& id, std::function<void(Result<std::string>)> done) const {
    auto* model = model_();
    if (!model) return done(notReady());
    const auto card = model->card(id);
    if (!card) return done(Failure{Failure::Kind::notInBox, copy::intentNotInBox(quoted(id))});
    const auto& name = card->row.name;
    const auto view = model->cardView(id);
    const auto installed = model->installedCopy(id);
    if (!view || !installed || !std::holds_alternative<CardView::Control::Open>(view->control.value))
        return done(notOpenable(*card, view));
    // The model answers also once it is gone, so the answer does not reach it.
    model->open(id, [url = installed->url, name, done = std::move(done)](OpenOutcome outcome) {
        switch (outcome) {
            case OpenOutcome::started:
                return done(name);
            // One refusal, one text: the card's words, as when the scan found the copy changed.
            case OpenOutcome::changed:
                return done(Failure{Failure::Kind::changed, copy::cardChangedCopyDetail(copy::place(url))});
            case OpenOutcome::heldForWriting:
                return done(
                    Failure{Failure::Kind::heldForWriting, copy::cardHeldCopyDetail(copy::place(url))});
            case OpenOutcome::gone:
                return done(Failure{Failure::Kind::gone, PorvalisModel::refusedText(name, url, outcome)});
            case OpenOutcome::othersCanChange:
            case OpenOutcome::othersCouldChange:
                return done(
                    Failure{Failure::Kind::othersCanChange, PorvalisModel::refusedText(name, url, outcome)});
            case OpenOutcome::unanswered:
                return done(
                    Failure{Failure::Kind::unanswered, PorvalisModel::refusedText(name, url, outcome)});
            case OpenOutcome::failed:
                return done(Failure{Failure::Kind::notOpened, copy::intentNotOpened(name)});
            case OpenOutcome::busy:
                return done(
                    Failure{Failure::Kind::notOpened, PorvalisModel::refusedText(name, url, outcome)});
        }
    });
}

void AppIntents::checkForAppUpdates(std::function<void(Result<std::string>)> done) const {
    auto* model = model_();
    if (!model) {
        done(notReady());
        return;
    }
    if (check_->kept) {
        // Without checking, but of the cards as they are now: an update whose copy stopped
        // answering meanwhile is not named.
        done(summary(*model));
        return;
    }
    check_->waiting.push_back(std::move(done));
    if (check_->waiting.size() > 1) return;
    model->loadCatalog(
        true, true, [model = QPointer<PorvalisModel>(model), check = check_, scheduler = model->scheduler()] {
            answerWhenChecksEnd(model, [check, scheduler](Result<std::string> result) {
                // Only a check that reached the feeds is worth giving again: a script retrying
                // once the network is back meets a new check, not the old failure.
                if (std::holds_alternative<std::string>(result)) {
                    check->kept = true;
                    scheduler->after(answerKept, [check] { check->kept = false; });
                }
                // A caller answered may call again: it meets the kept answer.
                for (const auto& each : std::exchange(check->waiting, {})) each(result);
            });
        });
}

AppIntents::Result<AppIntents::Apps> AppIntents::apps(const std::vector<std::string>& ids) const {
    const auto* model = model_();
    if (!model) return notReady();
    return appsOf(*model,
                  [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
}

AppIntents::Result<AppIntents::Apps> AppIntents::suggestedApps() const {
    const auto* model = model_();
    if (!model) return notReady();
    return appsOf(*model, [](const std::string&) { return true; });
}

std::string AppIntents::errorName(Failure::Kind kind) {
    switch (kind) {
        case Failure::Kind::notReady:
            return "Error.NotReady";
        case Failure::Kind::notInBox:
            return "Error.NotInBox";
        case Failure::Kind::notInstalled:
            return "Error.NotInstalled";
        case Failure::Kind::offline:
            return "Error.Offline";
        case Failure::Kind::changed:
            return "Error.Changed";
        case Failure::Kind::heldForWriting:
            return "Error.HeldForWriting";
        case Failure::Kind::gone:
            return "Error.Gone";
        case Failure::Kind::othersCanChange:
            return "Error.OthersCanChange";
        case Failure::Kind::unanswered:
            return "Error.NotAnswering";
        case Failure::Kind::notOpened:
            return "Error.NotOpened";
    }
    return "Error";
}

}  // namespace porvalis
