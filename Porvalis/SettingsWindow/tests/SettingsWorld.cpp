#include "Porvalis/SettingsWindow/tests/SettingsWorld.h"

#include <QQmlEngine>
#include <fstream>

#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/SettingsWindow/SettingsSelection.h"

namespace porvalis::test {
namespace {

kestrin::OwnerConfig config() {
    return kestrin::OwnerConfig(platform::PropertyList::Dictionary{
        {"CFBundleName", {std::string("Porvalis")}},
        {"KSSiteURL", {std::string("https://quellmark.example")}},
    });
}

}  // namespace

struct SettingsWorld::Parts {
    ScratchFolders folders;
    std::shared_ptr<kestrin::ui::AppContext> context =
        kestrin::ui::AppContext::make(hubBundleId, kestrin::AccentPair::orvey(), config(),
                                      {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    RecordingSystemCalls system;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    platform::SerialQueue background;
    PorvalisModel::Setup setup = PorvalisModel::Setup::make(
        context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
        [](const fs::path& folder) { return folder != InstallRoot::system(); });
    std::unique_ptr<PorvalisModel> model;
    std::unique_ptr<SettingsSelection> selection;

    Parts() {
        // The catalog comes from a file of the test's, which setHubRelease writes and loads.
        setup.catalogFile = folders.work() / "catalog.json";
        signing();  // trusted before the model reads the anchors
        model = std::make_unique<PorvalisModel>(context, setup, std::make_shared<NoUpdates>(), system.calls(),
                                                PorvalisModel::Runtime{scheduler,
                                                                       background.executor(),
                                                                       [](const auto&) {},
                                                                       [](const auto&) {},
                                                                       {},
                                                                       [] { return true; },
                                                                       [] { return false; }},
                                                [] { return catalogOf({"com.quellmark.kestrin.tally"}); });
    }
};

SettingsWorld::SettingsWorld() = default;
SettingsWorld::~SettingsWorld() = default;

QObject* SettingsWorld::makeModel() {
    parts_.reset();
    parts_ = std::make_unique<Parts>();
    // The test owns the model, not the engine's garbage collector.
    QQmlEngine::setObjectOwnership(parts_->model.get(), QQmlEngine::CppOwnership);
    return parts_->model.get();
}

QObject* SettingsWorld::selection() {
    if (!parts_->selection) {
        parts_->selection =
            std::make_unique<SettingsSelection>(parts_->context->defaults(), parts_->context->bundleId());
        QQmlEngine::setObjectOwnership(parts_->selection.get(), QQmlEngine::CppOwnership);
    }
    return parts_->selection.get();
}

QString SettingsWorld::storedTab() const {
    const auto stored = parts_->context->defaults().string(parts_->context->bundleId(), "settings.tab");
    return QString::fromStdString(stored.value_or(""));
}

void SettingsWorld::setHubRelease(const QString& version, const QStringList& notes) {
    auto release = nlohmann::json{{"version", version.toStdString()}, {"build", 21}, {"date", "2026-03-04"}};
    release["notes"] = nlohmann::json::array();
    for (const auto& note : notes) release["notes"].push_back(note.toStdString());
    auto document = nlohmann::json::parse(catalogText({"com.quellmark.kestrin.tally"}));
    document["hub"] = {
        {"version", version.toStdString()}, {"build", 21}, {"date", "2026-03-04"}, {"releases", {release}}};
    std::ofstream(*parts_->setup.catalogFile) << document.dump();
    parts_->model->loadCatalog(false, false);
}

QString SettingsWorld::homeApplications() const {
    return QString::fromStdString(InstallRoot::user().string());
}

QStringList SettingsWorld::recorded() const {
    QStringList lines;
    for (const auto& line : parts_->system.recorded()) lines.append(QString::fromStdString(line));
    return lines;
}

void SettingsWorld::clearRecorded() {
    parts_->system.clear();
}

}  // namespace porvalis::test
