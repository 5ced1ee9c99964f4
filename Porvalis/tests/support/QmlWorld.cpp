/*
 * Drives the model that a view's Qt Quick tests see. makeModel comes first, because the other
 * model calls go through the pointer it sets. hangCopy points a copy's paths at a mount it keeps
 * in `hung_`; outwaitHang needs that mount, and endHang releases it.
 */
#include "Porvalis/tests/support/QmlWorld.h"

#include <QQmlEngine>
#include <QTest>
#include <thread>

#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/tests/support/ScratchModel.h"

namespace porvalis::test {

QmlWorld::QmlWorld()
    : trap_([](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); }) {
    // Listing places is barred on the window's thread while this world lives, so outwaitHang does
    // it on another.
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
}

QmlWorld::~QmlWorld() {
    endHang();
    platform::PlaceReader::forbidThread({});
}

QObject* QmlWorld::makeModel() {
    endHang();
    // renew drops the old model, so the pointer is cleared first rather than left dangling.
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
    // Leaves before the model is touched, so its copies keep their real paths.
    if (mount->refusal()) return false;
    auto watched = support::PlaceTrap::userPlaces(scratch().folders);
    watched.push_back(mount->path());
    support::PlaceTrap::watch(std::move(watched));
    auto& model = *scratch().model;
    auto copies = model.copies();
    for (auto& copy : copies[id.toStdString()]) {
        // Only the bundle's name is kept: `/x/Foo.app` becomes `Applications/Foo.app` under the
        // mount.
        copy.url = mount->path() / "Applications" / copy.url.filename();
        copy.icon = copy.url / "Contents" / "Resources" / "icon.png";
    }
    // Set directly, without a rescan, so the model learns nothing yet of the folder's silence.
    ModelAccess::setCopies(model, std::move(copies));
    model.rebuildCards();
    hung_ = std::move(mount);
    return true;
}

void QmlWorld::outwaitHang() {
    // join holds the caller until the listing returns.
    std::thread([folder = hung_->path() / "Applications"] {
        platform::PlaceReader::live().list(folder);
    }).join();
}

void QmlWorld::endHang() {
    if (!hung_) return;
    // The test's own hand: the mount ends and its folder goes.
    const support::PlaceTrap::Excused excused;
    hung_.reset();
}

void QmlWorld::engineAvailable(QQmlEngine&) {}

}  // namespace porvalis::test
