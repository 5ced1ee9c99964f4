#include "Porvalis/App/QuitController.h"

#include <QPointer>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

QuitController::QuitController(Parts parts) : parts_(std::move(parts)) {}

QuitController::Answer QuitController::request() {
    if (ending_) return Answer::later;
    auto& model = parts_.model();
    if (!model.isBusy()) return quitNow();
    if (asking_) return Answer::cancel;
    asking_ = true;
    const bool stop = ask(model);
    asking_ = false;
    // SIGTERM decided while the question was open.
    if (ending_) return Answer::later;
    if (!stop) return Answer::cancel;
    return stopAndQuit();
}

void QuitController::end() {
    if (!ending_) stopAndQuit();
}

bool QuitController::ask(PorvalisModel& model) {
    namespace copy = kestrin::Copy::Porvalis;
    const auto message = [&model] {
        return QString::fromStdString(copy::confirmQuitMessage(model.unfinishedCount()));
    };
    QMetaObject::Connection following;
    const bool stop = parts_.ask(
        QString::fromStdString(copy::confirmQuit()), message(),
        QString::fromStdString(copy::confirmStopAndQuit()),
        QString::fromStdString(copy::confirmKeepInstalling()), [&](const Retell& retell) {
            // Every job and update under way is on a card, so the cards change whenever the count
            // may: a job that ends while the question shows leaves it, and once none is left there
            // is nothing to ask.
            following = QObject::connect(
                &model, &PorvalisModel::cardsChanged, &model,
                [&model, message, retell, shown = std::make_shared<std::optional<QString>>(message())] {
                    // Once nothing was left, the question has had its answer.
                    if (!*shown) return;
                    const auto now = model.isBusy() ? std::optional(message()) : std::nullopt;
                    if (now == *shown) return;
                    *shown = now;
                    retell(now);
                });
        });
    QObject::disconnect(following);
    return stop;
}

QuitController::Answer QuitController::quitNow() {
    ending_ = true;
    parts_.leave();
    parts_.quit();
    return Answer::now;
}

QuitController::Answer QuitController::stopAndQuit() {
    // The jobs may have ended while the question was open: no job is left to give the reply.
    if (!parts_.model().isBusy()) return quitNow();
    ending_ = true;
    auto& model = parts_.model();
    parts_.leave();
    model.setPendingQuit(parts_.quit);
    model.stopAll();
    // A cancelled job that never reports its end, as one waiting on a place that does not answer,
    // does not hold the program: whichever of the model and this timer takes the reply first gives
    // it.
    parts_.scheduler->after(stopTimeout, [model = QPointer<PorvalisModel>(&model)] {
        if (!model) return;
        if (auto reply = model->takePendingQuit()) reply();
    });
    return Answer::later;
}

}  // namespace porvalis
