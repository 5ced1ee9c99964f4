#include "Porvalis/App/QuitController.h"

#include <QPointer>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

QuitController::QuitController(Parts parts) : parts_(std::move(parts)) {}

QuitController::Answer QuitController::request() {
    if (ending_) return Answer::later;
    auto& model = parts_.model();
    if (!model.isBusy()) {
        ending_ = true;
        parts_.quit();
        return Answer::now;
    }
    if (asking_) return Answer::cancel;
    namespace copy = kestrin::Copy::Porvalis;
    asking_ = true;
    const bool stop = parts_.ask(QString::fromStdString(copy::confirmQuit()),
                                 QString::fromStdString(copy::confirmQuitMessage(model.unfinishedCount())),
                                 QString::fromStdString(copy::confirmStopAndQuit()),
                                 QString::fromStdString(copy::confirmKeepInstalling()));
    asking_ = false;
    // SIGTERM decided while the question was open.
    if (ending_) return Answer::later;
    if (!stop) return Answer::cancel;
    return stopAndQuit();
}

void QuitController::end() {
    if (!ending_) stopAndQuit();
}

QuitController::Answer QuitController::stopAndQuit() {
    ending_ = true;
    auto& model = parts_.model();
    // The jobs may have ended while the question was open: no job is left to give the reply.
    if (!model.isBusy()) {
        parts_.quit();
        return Answer::now;
    }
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
