#include "Porvalis/MainView/tests/MainWorld.h"

#include <QQmlEngine>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis::test {
namespace {

struct App {
    const char* accent;
    const char* name;
    const char* line;
};

const App apps[] = {
    {"orvey", "Orvey", "Keeps an eye on the folders you care about."},
    {"velvik", "Velvik", "Turns screenshots into tidy notes."},
    {"torsel", "Torsel", "A calm timer for focused work."},
    {"pinnard", "Pinnard", "Pins any window above the rest."},
    {"folimar", "Folimar", "Sorts your downloads as they land."},
    {"dezorn", "Dezorn", "Finds the files that take the most room."},
    {"quiplet", "Quiplet", "Snippets you type with two keys."},
    {"tarnole", "Tarnole", "Renames whole folders of files at once."},
    {"orbick", "Orbick", "A colour picker that remembers."},
    {"flimet", "Flimet", "Shrinks images without losing their look."},
    {"spindra", "Spindra", "Clips, trims and shares short screen recordings, with captions."},
    {"vorrel", "Vorrel", "Keeps the clipboard's history."},
    {"nimbrel", "Nimbrel", "Quiet weather in the menu bar."},
};

std::string idOf(const App& app) {
    return std::string("com.quellmark.kestrin.") + app.accent;
}

PorvalisCatalog catalog() {
    PorvalisCatalog made;
    for (const auto& app : apps) {
        auto row = test::row(idOf(app));
        row.name = app.name;
        row.line = app.line;
        row.accent = app.accent;
        row.download =
            PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/app.zip"),
                                      PorvalisCatalog::Download::Kind::zip, 1000, std::string(64, '0')};
        made.apps.push_back(row);
    }
    return made;
}

}  // namespace

struct MainWorld::Parts {
    ScratchFolders folders;
    std::shared_ptr<kestrin::ui::AppContext> context = kestrin::ui::AppContext::make(
        hubBundleId, kestrin::AccentPair::orvey(),
        kestrin::OwnerConfig(platform::PropertyList::Dictionary{
            {"CFBundleName", platform::PropertyList{std::string("Porvalis")}},
            {"KSSupportEmail", platform::PropertyList{std::string("help@quellmark.example")}}}),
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
                                                &catalog);
    }

    // Sealed copies of `ids` in the install root, found by a rescan.
    void addCopies(const std::vector<std::string>& ids) {
        for (const auto& id : ids) {
            const auto app = setup.root / (id.substr(id.rfind('.') + 1) + ".app");
            support::writeSampleApp(app, id, "1.0", "1");
            platform::sealBundle(app, id, {}, signing().developerID());
        }
        model->rescan();
    }
};

MainWorld::MainWorld() = default;
MainWorld::~MainWorld() = default;

QObject* MainWorld::makeModel() {
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    // The test owns the model, not the engine's garbage collector.
    QQmlEngine::setObjectOwnership(parts_->model.get(), QQmlEngine::CppOwnership);
    return parts_->model.get();
}

QStringList MainWorld::ids() const {
    QStringList list;
    for (const auto& row : parts_->model->catalog().apps) list.append(QString::fromStdString(row.id));
    return list;
}

void MainWorld::mixStates() {
    auto& model = *parts_->model;
    const auto id = [](int index) { return idOf(apps[index]); };
    parts_->addCopies({id(1), id(2), id(6), id(7), id(9), id(11)});
    ModelAccess::setUpdate(model, id(2), UpdateStatus::available("2.0"));
    ModelAccess::setJob(model, id(3), JobState::downloading(0.4));
    ModelAccess::setJob(model, id(4), JobState::queued());
    ModelAccess::setJob(model, id(5), JobState::failed(InstallFailure::checksum()));
    ModelAccess::setUpdate(model, id(6), UpdateStatus::downloading(0.7));
    ModelAccess::setFailure(model, id(9), Failure::update());
    ModelAccess::setJob(model, id(10), JobState::verifying());
    ModelAccess::setOpenOnly(model, {id(11)});
    model.rebuildCards();
    model.markJustInstalled(id(7));
}

void MainWorld::installFirst(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(idOf(apps[i]));
    parts_->addCopies(ids);
    parts_->model->rebuildCards();
}

void MainWorld::rename(const QString& id, const QString& name) {
    auto changed = parts_->model->catalog();
    for (auto& row : changed.apps) {
        if (row.id == id.toStdString()) row.name = name.toStdString();
    }
    ModelAccess::setCatalog(*parts_->model, std::move(changed));
    parts_->model->rebuildCards();
}

void MainWorld::drop(const QString& id) {
    auto changed = parts_->model->catalog();
    std::erase_if(changed.apps, [&](const auto& row) { return row.id == id.toStdString(); });
    ModelAccess::setCatalog(*parts_->model, std::move(changed));
    parts_->model->rebuildCards();
}

void MainWorld::addOtherCopy(const QString& folder) {
    const auto id = idOf(apps[0]);
    const auto root = parts_->setup.root;
    for (const auto& place : {root, root / folder.toStdString()}) {
        const auto app = place / "orvey.app";
        support::writeSampleApp(app, id, place == root ? "2.0" : "1.4", place == root ? "7" : "5");
        platform::sealBundle(app, id, {}, signing().developerID());
    }
    parts_->model->rescan();
}

void MainWorld::settle() {
    while (parts_->background.drain() + parts_->scheduler->runPosted() > 0) {
    }
}

QStringList MainWorld::recorded() const {
    QStringList lines;
    for (const auto& line : parts_->system.recorded()) lines.append(QString::fromStdString(line));
    return lines;
}

void MainWorld::clearRecorded() {
    parts_->system.clear();
}

}  // namespace porvalis::test
