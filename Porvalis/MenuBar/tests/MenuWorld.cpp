#include "Porvalis/MenuBar/tests/MenuWorld.h"

#include <QQmlEngine>

#include "Porvalis/MenuBar/StatusController.h"
#include "Porvalis/MenuBar/tests/FakeTrayPort.h"
#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis::test {

struct MenuWorld::Parts {
    ScratchFolders folders;
    std::shared_ptr<kestrin::ui::AppContext> context = kestrin::ui::AppContext::make(
        hubBundleId, kestrin::AccentPair::orvey(),
        kestrin::OwnerConfig(platform::PropertyList::Dictionary{
            {"CFBundleDisplayName", platform::PropertyList{std::string("Porvalis")}}}),
        {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    RecordingSystemCalls system;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    platform::SerialQueue background;
    PorvalisModel::Setup setup = PorvalisModel::Setup::make(
        context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
        [](const fs::path& folder) { return folder != InstallRoot::system(); });
    std::set<std::string> running;
    std::unique_ptr<PorvalisModel> model;
    FakeTrayPort* port = nullptr;
    // After the model, so that it goes first.
    std::unique_ptr<StatusController> status;

    Parts() {
        signing();  // trusted before the model reads the anchors
        system.isRunning = [this](const std::string& id, const fs::path&) { return running.contains(id); };
        model = std::make_unique<PorvalisModel>(
            context, setup, std::make_shared<NoUpdates>(), system.calls(),
            PorvalisModel::Runtime{scheduler,
                                   background.executor(),
                                   [](const auto&) {},
                                   [](const auto&) {},
                                   {},
                                   [] { return true; },
                                   [] { return false; }},
            [] {
                auto catalog = catalogOf(
                    {idOf("Tally").toStdString(), idOf("Lumen").toStdString(), idOf("Quill").toStdString()});
                for (auto& row : catalog.apps) {
                    row.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(row.name[0])));
                }
                return catalog;
            });
    }
};

MenuWorld::MenuWorld() = default;
MenuWorld::~MenuWorld() = default;

QString MenuWorld::idOf(const QString& name) {
    return QStringLiteral("com.quellmark.kestrin.") + name.toLower();
}

QObject* MenuWorld::makeModel() {
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    // The test owns the model, not the engine's garbage collector.
    QQmlEngine::setObjectOwnership(parts_->model.get(), QQmlEngine::CppOwnership);
    return parts_->model.get();
}

void MenuWorld::makeStatusController() {
    auto port = std::make_unique<FakeTrayPort>(true);
    parts_->port = port.get();
    parts_->status = std::make_unique<StatusController>(
        *parts_->model, std::move(port), *engine_, [] {}, [] {});
}

bool MenuWorld::itemShown() const {
    return parts_->port && parts_->port->visible;
}

void MenuWorld::install(const QString& name, bool running) {
    const auto id = idOf(name).toStdString();
    const auto app = parts_->setup.root / (name.toLower().toStdString() + ".app");
    support::writeSampleApp(app, id, "1.0", "1");
    platform::sealBundle(app, id, {}, signing().developerID());
    if (running) parts_->running.insert(id);
    parts_->model->rescan();
}

void MenuWorld::setUpdate(const QString& name, const QString& state) {
    const auto id = idOf(name).toStdString();
    auto& model = *parts_->model;
    if (state == "available") ModelAccess::setUpdate(model, id, UpdateStatus::available("2.0"));
    if (state == "downloading") ModelAccess::setUpdate(model, id, UpdateStatus::downloading(0.5));
    if (state == "installing") ModelAccess::setUpdate(model, id, UpdateStatus::installing());
    model.rebuildCards();
}

void MenuWorld::setInstalling(const QString& name) {
    const auto id = idOf(name).toStdString();
    auto& model = *parts_->model;
    ModelAccess::setBatch(model, {id});
    ModelAccess::setJob(model, id, JobState::downloading(0.4));
    model.rebuildCards();
}

void MenuWorld::setCheckState(bool checking, bool failed) {
    ModelAccess::setCheckState(*parts_->model, checking, failed, std::nullopt);
}

QString MenuWorld::confirmId() const {
    const auto& confirm = parts_->model->confirm();
    return confirm ? QString::fromStdString(confirm->id()) : QString();
}

void MenuWorld::settle() {
    while (parts_->background.drain() + parts_->scheduler->runPosted() > 0) {
    }
}

QStringList MenuWorld::recorded() const {
    QStringList lines;
    for (const auto& line : parts_->system.recorded()) lines.append(QString::fromStdString(line));
    return lines;
}

void MenuWorld::clearRecorded() {
    parts_->system.clear();
}

}  // namespace porvalis::test
