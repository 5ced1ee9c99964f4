#include "Porvalis/Banners/tests/ViewWorld.h"

#include <QQmlEngine>
#include <fstream>

namespace porvalis::test {

struct ViewWorld::Parts {
    ScratchFolders folders;
    std::shared_ptr<kestrin::ui::AppContext> context = kestrin::ui::AppContext::make(
        hubBundleId, kestrin::AccentPair::orvey(), kestrin::OwnerConfig(platform::PropertyList::Dictionary{}),
        {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    RecordingSystemCalls system;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    platform::SerialQueue background;
    PorvalisModel::Setup setup = PorvalisModel::Setup::make(
        context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
        [](const fs::path& folder) { return folder != InstallRoot::system(); });
    std::unique_ptr<PorvalisModel> model;

    Parts() {
        signing();  // trusted before the model reads the anchors
        model = std::make_unique<PorvalisModel>(context, setup, std::make_shared<NoUpdates>(), system.calls(),
                                                PorvalisModel::Runtime{scheduler,
                                                                       background.executor(),
                                                                       [](const auto&) {},
                                                                       [](const auto&) {},
                                                                       {},
                                                                       [] { return true; },
                                                                       [] { return false; }},
                                                [] {
                                                    return catalogOf({tally, lumen});
                                                });
    }
};

ViewWorld::ViewWorld() = default;
ViewWorld::~ViewWorld() = default;

QObject* ViewWorld::makeModel() {
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    // The test owns the model, not the engine's garbage collector.
    QQmlEngine::setObjectOwnership(parts_->model.get(), QQmlEngine::CppOwnership);
    return parts_->model.get();
}

QString ViewWorld::addOtherCopy(const QString& folder) {
    const auto root = parts_->setup.root;
    for (const auto& place : {root, root / folder.toStdString()}) {
        const auto app = place / "tally.app";
        support::writeSampleApp(app, tally, place == root ? "2.0" : "1.4", place == root ? "7" : "5");
        platform::sealBundle(app, tally, {}, signing().developerID());
    }
    parts_->model->rescan();
    return QString::fromStdString((root / folder.toStdString() / "tally.app").string());
}

void ViewWorld::installTally() {
    const auto app = parts_->setup.root / "tally.app";
    support::writeSampleApp(app, tally, "2.0", "7");
    platform::sealBundle(app, tally, {}, signing().developerID());
    parts_->model->rescan();
}

bool ViewWorld::tallyInstalled() const {
    return parts_->model->installedCopy(tally).has_value();
}

void ViewWorld::refuseTrash() {
    const auto file = parts_->folders.work() / "file";
    std::ofstream(file) << "not a folder";
    ModelAccess::setTrashDir(*parts_->model, file / "Trash");
}

void ViewWorld::settle() {
    while (parts_->background.drain() + parts_->scheduler->runPosted() > 0) {
    }
}

QStringList ViewWorld::recorded() const {
    QStringList lines;
    for (const auto& line : parts_->system.recorded()) lines.append(QString::fromStdString(line));
    return lines;
}

void ViewWorld::clearRecorded() {
    parts_->system.clear();
}

void ViewWorld::setFilter(const QString& raw) {
    parts_->model->setFilter(*GridLogic::filterFromRaw(raw.toStdString()));
}

QString ViewWorld::filter() const {
    return QString::fromStdString(std::string(GridLogic::raw(parts_->model->filter())));
}

double ViewWorld::checkedAt() const {
    const auto at = parts_->model->updatesCheckedAt();
    if (!at) return -1;
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(at->time_since_epoch()).count());
}

void ViewWorld::setCheckState(bool checking, bool failed, double checkedAt) {
    std::optional<std::chrono::system_clock::time_point> at;
    if (checkedAt >= 0) {
        at = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(static_cast<std::int64_t>(checkedAt)));
    }
    ModelAccess::setCheckState(*parts_->model, checking, failed, at);
}

void ViewWorld::setConfirm(const QVariantMap& confirmation) {
    const auto kind = confirmation.value("kind").toString();
    const auto id = confirmation.value("id").toString().toStdString();
    const auto ids = [](const QVariant& list) {
        std::vector<std::string> out;
        for (const auto& item : list.toStringList()) out.push_back(item.toStdString());
        return out;
    };
    if (kind == "remove") {
        parts_->model->setConfirm(
            PorvalisModel::Confirmation::remove(id, confirmation.value("running").toBool()));
    } else if (kind == "updateRunning") {
        parts_->model->setConfirm(PorvalisModel::Confirmation::updateRunning(id));
    } else if (kind == "updateAll") {
        parts_->model->setConfirm(PorvalisModel::Confirmation::updateAll(ids(confirmation.value("running")),
                                                                         ids(confirmation.value("others"))));
    } else {
        parts_->model->setConfirm(std::nullopt);
    }
}

QString ViewWorld::confirmId() const {
    const auto& confirm = parts_->model->confirm();
    return confirm ? QString::fromStdString(confirm->id()) : QString();
}

}  // namespace porvalis::test
