#include "Porvalis/App/AppIntents.h"

#include <QPointer>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace copy = kestrin::Copy::Porvalis;

AppIntents::Failure notReady() {
    return {AppIntents::Failure::Kind::notReady, copy::intentNotReady()};
}

AppIntents::Apps appsOf(const PorvalisModel& model, const std::function<bool(const std::string&)>& wanted) {
    AppIntents::Apps apps;
    for (const auto& card : model.cards())
        if (wanted(card.row.id)) apps.emplace_back(card.row.id, card.row.name);
    return apps;
}

}  // namespace

AppIntents::AppIntents(std::function<PorvalisModel*()> model) : model_(std::move(model)) {}

void AppIntents::openApp(const std::string& id, std::function<void(Result<std::string>)> done) const {
    auto* model = model_();
    if (!model) return done(notReady());
    model->rescan([model = QPointer<PorvalisModel>(model), id, done = std::move(done)]() -> void {
        if (!model) return done(notReady());
        const auto card = model->card(id);
        if (!card) return done(Failure{Failure::Kind::notInBox, copy::intentNotInBox(id)});
        const auto& name = card->row.name;
        const auto view = model->cardView(id);
        if (!view || !std::holds_alternative<CardView::Control::Open>(view->control.value))
            return done(Failure{Failure::Kind::notInstalled, copy::intentNotInstalled(name)});
        model->open(id);
        done(name);
    });
}

void AppIntents::checkForAppUpdates(std::function<void(Result<std::string>)> done) const {
    auto* model = model_();
    if (!model) {
        done(notReady());
        return;
    }
    model->loadCatalog(true, true, [model = QPointer<PorvalisModel>(model), done] {
        if (!model) {
            done(notReady());
            return;
        }
        if (model->updatesFailed()) {
            done(Failure{Failure::Kind::offline, copy::barCheckFailed()});
            return;
        }
        std::vector<std::string> names;
        for (const auto& card : model->cards())
            if (!card.openOnly && card.hasUpdate()) names.push_back(card.row.name);
        done(copy::intentUpdates(names));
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
    }
    return "Error";
}

}  // namespace porvalis
