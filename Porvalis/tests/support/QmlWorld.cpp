#include "Porvalis/tests/support/QmlWorld.h"

#include <QQmlEngine>

#include "Porvalis/tests/support/ScratchModel.h"

namespace porvalis::test {

QObject* QmlWorld::makeModel() {
    scratch_ = nullptr;
    scratch_ = &renew();
    // The test owns the model, not the engine's garbage collector.
    QQmlEngine::setObjectOwnership(scratch_->model.get(), QQmlEngine::CppOwnership);
    return scratch_->model.get();
}

ScratchModel& QmlWorld::scratch() const {
    return *scratch_;
}

void QmlWorld::settle() {
    scratch().settle();
}

void QmlWorld::scan() {
    scratch().model->rescan();
    scratch().settle();
}

QStringList QmlWorld::recorded() const {
    QStringList lines;
    for (const auto& line : scratch().system.recorded()) lines.append(QString::fromStdString(line));
    return lines;
}

void QmlWorld::clearRecorded() {
    scratch().system.clear();
}

void QmlWorld::setOpens(bool opens) {
    scratch().system.opens = opens;
}

QString QmlWorld::confirmId() const {
    const auto& confirm = scratch().model->confirm();
    return confirm ? QString::fromStdString(confirm->id()) : QString();
}

void QmlWorld::engineAvailable(QQmlEngine&) {}

}  // namespace porvalis::test
