#pragma once
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KestrinUI/Core/AppContext.h"
#include "Platform/CodeSigning/Seal.h"
#include "Platform/Executors/SerialQueue.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/Model/tests/NoUpdates.h"
#include "Porvalis/Model/tests/RecordingSystemCalls.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/Eventually.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PlaceTrap.h"
#include "tests/support/SampleApp.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace porvalis {

// The model's bookkeeping that other operations write, set and read directly.
struct ModelAccess {
    static void setCopies(PorvalisModel& model, std::map<std::string, std::vector<InstalledCopy>> copies) {
        model.copies_ = std::move(copies);
    }
    static void setOtherCopies(PorvalisModel& model,
                               std::vector<std::pair<std::string, InstalledCopy>> copies) {
        model.otherCopies_ = std::move(copies);
    }
    static void setRefused(PorvalisModel& model,
                           std::map<std::string, std::vector<CardInput::Refused>> refused) {
        model.refused_ = std::move(refused);
    }
    static void setSilentFolders(PorvalisModel& model, std::vector<std::filesystem::path> folders) {
        model.publish(model.silentFolders_, std::move(folders), &PorvalisModel::silentFoldersChanged);
    }
    static void setOpenOnly(PorvalisModel& model, std::set<std::string> ids) {
        model.openOnly_ = std::move(ids);
    }
    static void setDockShown(PorvalisModel& model, bool shown) { model.dockShown_ = shown; }
    static void replaceBuilds(PorvalisModel& model, std::map<std::string, std::string> builds) {
        model.builds_->replace(std::move(builds));
    }
    static void setCatalog(PorvalisModel& model, PorvalisCatalog catalog) {
        model.catalog_ = std::move(catalog);
    }
    static void setFeedNewer(PorvalisModel& model, std::optional<std::string> version) {
        model.feedNewer_ = std::move(version);
    }
    static void setJob(PorvalisModel& model, const std::string& id, JobState state) {
        model.jobs_.insert_or_assign(id, std::move(state));
    }
    static void setUpdate(PorvalisModel& model, const std::string& id, UpdateStatus status) {
        model.updateState_.insert_or_assign(id, std::move(status));
    }
    static void setFailure(PorvalisModel& model, const std::string& id, Failure failure) {
        model.failures_.insert_or_assign(id, std::move(failure));
    }
    static void setFailedFrom(PorvalisModel& model, const std::string& id, std::string build) {
        model.failedFrom_.insert_or_assign(id, std::move(build));
    }
    static void setTrashDir(PorvalisModel& model, std::optional<std::filesystem::path> folder) {
        model.setup_.trashDir = std::move(folder);
    }
    // The state an update check leaves, as the views read it.
    static void setCheckState(PorvalisModel& model, bool checking, bool failed,
                              std::optional<std::chrono::system_clock::time_point> checkedAt) {
        model.publish(model.checkingUpdates_, checking, &PorvalisModel::checkingUpdatesChanged);
        model.publish(model.updatesFailed_, failed, &PorvalisModel::updatesFailedChanged);
        model.publish(model.updatesCheckedAt_, checkedAt, &PorvalisModel::updatesCheckedAtChanged);
    }
    // Only between loads: the load under way has the loader to itself.
    static CatalogLoader& loader(PorvalisModel& model) { return *model.loader_; }
    static const std::optional<ProbeSchedule::Clock::time_point>& lastProbe(const PorvalisModel& model) {
        return model.probes_.last;
    }
    static bool shotsRunning(const PorvalisModel& model) { return model.shotsRunning_; }
    static void setBatch(PorvalisModel& model, std::vector<std::string> ids) {
        model.publish(model.batch_, std::move(ids), &PorvalisModel::batchChanged);
    }
    // The Installer's report as it reaches the main thread.
    static void jobChanged(PorvalisModel& model, const std::string& id, const JobState& state) {
        model.jobChanged(id, state);
    }
    static const std::map<std::string, UpdateStatus>& updateState(const PorvalisModel& model) {
        return model.updateState_;
    }
    static const std::map<std::string, Failure>& failures(const PorvalisModel& model) {
        return model.failures_;
    }
    static const std::map<std::string, std::string>& failedFrom(const PorvalisModel& model) {
        return model.failedFrom_;
    }
    // What a rescan that found `copies` of the catalog's apps does to the launcher entries.
    static void keepLauncherEntries(const PorvalisModel& model,
                                    std::map<std::string, std::vector<InstalledCopy>> copies) {
        std::vector<std::string> ids;
        for (const auto& row : model.catalog_.apps) ids.push_back(row.id);
        PorvalisModel::keepLauncherEntries(model.setup_, ids, {std::move(copies), {}, {}}, model.log_);
    }
};

namespace test {

namespace fs = std::filesystem;

inline constexpr const char* hubBundleId = build::bundleIdentifier;

inline PorvalisCatalog::Row row(const std::string& id, bool menuBar = false) {
    const auto name = id.substr(id.rfind('.') + 1);
    auto result = support::catalogRow(id, name, name);
    result.menuBar = menuBar;
    return result;
}

inline PorvalisCatalog catalogOf(const std::vector<std::string>& ids) {
    PorvalisCatalog catalog;
    for (const auto& id : ids) catalog.apps.push_back(row(id));
    return catalog;
}

// A catalog document with one row per id, each with `extra` merged in.
inline std::string catalogText(const std::vector<std::string>& ids, int schema = 1,
                               const nlohmann::json& extra = nlohmann::json::object()) {
    auto apps = nlohmann::json::array();
    for (const auto& id : ids) {
        nlohmann::json app = {{"id", id},
                              {"name", id.substr(id.rfind('.') + 1)},
                              {"build", 1},
                              {"url", "https://quellmark.example/app"}};
        app.update(extra);
        apps.push_back(app);
    }
    return nlohmann::json{{"schema", schema}, {"apps", apps}}.dump();
}

inline std::vector<std::string> idsOf(const PorvalisCatalog& catalog) {
    std::vector<std::string> ids;
    for (const auto& app : catalog.apps) ids.push_back(app.id);
    return ids;
}

// A code-signing hierarchy of the maker's team, made once per run and trusted by the process.
inline const support::TestSigning& signing() {
    static const support::TempDir folder;
    static const support::TestSigning hierarchy = [] {
        support::TestSigning made(folder.path() / "ca", std::string(CodeCheck::team));
        made.install();
        return made;
    }();
    return hierarchy;
}

// A model over scratch home and XDG folders, with recording system calls, a manual scheduler and
// a background queue that runs only when the test drains it. The install root is the scratch
// home's Applications folder; "/Applications" counts as not writable. Where the test program arms a
// trap on the window's thread (support::PlaceTrap), it watches this test's places, and the test's own
// hand there is excused: its sample copies, and the background work it runs in the workers' stead.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() { watchedBefore_ = support::PlaceTrap::watch(support::PlaceTrap::userPlaces(folders)); }
    // Before the folders go, which the test removes by its own hand.
    ~ModelTest() override { support::PlaceTrap::watch(std::move(watchedBefore_)); }

    support::ScratchHome folders;
    std::shared_ptr<kestrin::ui::AppContext> context = kestrin::ui::AppContext::make(
        hubBundleId, kestrin::AccentPair::orvey(), kestrin::OwnerConfig(platform::PropertyList::Dictionary{}),
        {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    RecordingSystemCalls system;
    std::shared_ptr<kestrin::ui::ManualScheduler> scheduler =
        std::make_shared<kestrin::ui::ManualScheduler>();
    platform::SerialQueue background;
    std::vector<std::optional<QString>> badges;
    std::vector<QString> announcements;
    // The self-updater's news source the runtime hands the model; none by default.
    decltype(PorvalisModel::Runtime::watchNewerVersion) news;
    std::shared_ptr<AppUpdating> updates = std::make_shared<NoUpdates>();
    // The screenshot gate's verdict: known, and no downloads, unless a test says otherwise.
    std::optional<bool> shotsVerdict = false;
    // The seal checks the model asks; none: its own.
    std::shared_ptr<SealedCopies> seals;
    // The check before each start and update; none: the disk's.
    std::shared_ptr<const StartCheck> startCheck;
    // The model's background work on threads of its own instead of the queue, for work that blocks
    // until the model goes.
    bool ownThreads = false;
    PorvalisModel::Setup setup = PorvalisModel::Setup::make(
        context->config(), context->folders().app, InstallRoot::system(), InstallRoot::user(),
        [](const fs::path& folder) { return folder != InstallRoot::system(); });
    PorvalisModel::Bundled shipped = [] { return catalogOf({"com.quellmark.kestrin.shipped"}); };

    PorvalisModel::Runtime runtime() {
        return {scheduler,
                ownThreads ? platform::Executor() : background.executor(),
                [this](const std::optional<QString>& text) { badges.push_back(text); },
                [this](const QString& text) { announcements.push_back(text); },
                news,
                [this] { return shotsVerdict; },
                {},
                seals,
                startCheck};
    }

    std::unique_ptr<PorvalisModel> makeModel(SystemCalls calls) {
        return std::make_unique<PorvalisModel>(context, setup, updates, std::move(calls), runtime(), shipped);
    }
    std::unique_ptr<PorvalisModel> makeModel() { return makeModel(system.calls()); }

    // Runs the background work and the main-thread work it leads to until neither has any left.
    void settle() {
        while (drainWorkers() + scheduler->runPosted() > 0) {
        }
    }

    // Runs the background work queued so far, then the main-thread work it posted: what it queues in
    // turn (a rescan a refusal begins) waits for the next step.
    void step() {
        drainWorkers();
        scheduler->runPosted();
    }

    // Takes the Move to Trash the refusal's notice offers, which asks first as Remove does, confirms
    // it and lets the move end.
    void trashAsOffered(PorvalisModel& model, const std::string& id) {
        ASSERT_EQ(system.offers.size(), 1u);
        EXPECT_EQ(system.offers.front().title, kestrin::Copy::Porvalis::confirmTrashButton(false));
        system.offers.front().run();
        settle();
        ASSERT_EQ(model.confirm(), PorvalisModel::Confirmation::remove(id, false));
        model.remove(id);
        settle();
    }

    // Runs main-thread work until `done` holds, for work that threads of their own report (the
    // Installer's jobs).
    bool runUntil(const std::function<bool()>& done) {
        return support::eventually([&] {
            while (scheduler->runPosted() + drainWorkers() > 0) {
            }
            return done();
        });
    }

    void store(const std::string& key, nlohmann::json value) {
        context->defaults().set(hubBundleId, key, std::move(value));
    }
    std::optional<nlohmann::json> stored(const std::string& key) {
        return context->defaults().value(hubBundleId, key);
    }

    fs::path root() const { return setup.root; }

    // A sample app `name`.app of `id` in `folder` (the install root unless given), sealed by the
    // maker's team unless told otherwise.
    fs::path install(const std::string& id, const std::string& build = "1",
                     std::optional<fs::path> folder = {}, bool sealed = true) {
        const support::PlaceTrap::Excused excused;
        const auto app = folder.value_or(root()) / (id.substr(id.rfind('.') + 1) + ".app");
        support::writeSampleApp(app, id, "1.0", build);
        if (sealed) platform::sealBundle(app, id, {}, signing().developerID());
        return app;
    }

    // How many times the recording calls were asked whether an app runs: once per copy a rescan finds.
    std::size_t runningAsked() const {
        std::size_t count = 0;
        for (const auto& line : system.recorded()) count += line.starts_with("isRunning ") ? 1 : 0;
        return count;
    }

private:
    // The background queue stands for the hub's workers, which run on this thread only because the
    // test runs them; the main-thread work they lead to is the window's.
    std::size_t drainWorkers() {
        const support::PlaceTrap::Excused excused;
        return background.drain();
    }

    std::vector<fs::path> watchedBefore_;
};

}  // namespace test
}  // namespace porvalis
