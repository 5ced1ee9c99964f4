#include "Porvalis/tests/support/QmlWorld.h"

#include <QQmlEngine>
#include <thread>

#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/tests/support/ScratchModel.h"
#include "tests/support/HungMount.h"

namespace porvalis::test {

QmlWorld::~QmlWorld() {
    endHang();
}

QObject* QmlWorld::makeModel() {
    endHang();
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

bool QmlWorld::hangCopy(const QString& id) {
    endHang();
    auto mount = std::make_unique<support::HungMount>(support::HungMount::Setup{.listed = {"Applications"}});
    if (mount->refusal()) return false;
    auto& model = *scratch().model;
    auto copies = model.copies();
    for (auto& copy : copies[id.toStdString()]) {
        copy.url = mount->path() / "Applications" / copy.url.filename();
        copy.icon = copy.url / "Contents" / "Resources" / "icon.png";
    }
    ModelAccess::setCopies(model, std::move(copies));
    model.rebuildCards();
    hung_ = std::move(mount);
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
    return true;
}

void QmlWorld::endHang() {
    if (!hung_) return;
    platform::PlaceReader::forbidThread({});
    hung_.reset();
}

void QmlWorld::engineAvailable(QQmlEngine&) {}

}  // namespace porvalis::test
