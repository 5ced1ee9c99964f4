#include "Porvalis/Model/PorvalisModel.h"

#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <system_error>

#include "KestrinKit/Storage/TestHost.h"
#include "KestrinUI/Core/AppContext.h"
#include "PorvalisCore/Cards/OpenOnly.h"
#include "PorvalisCore/Installed/InstallRoot.h"

namespace porvalis {
namespace {

// Live system calls in a test run would reach the user's desktop: the family stops such a model.
SystemCalls checked(SystemCalls system) {
    kestrin::ui::MacCalls::checkForModel(system.mac, kestrin::TestHost::isActive());
    return system;
}

}  // namespace

PorvalisModel::PorvalisModel(std::shared_ptr<kestrin::ui::AppContext> context, Setup setup,
                             std::shared_ptr<AppUpdating> updates, SystemCalls system, Runtime runtime,
                             Bundled bundled, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      context_(std::move(context)),
      system_(checked(std::move(system))),
      runtime_(std::move(runtime)),
      log_(context_->bundleId(), "install"),
      loader_(std::make_shared<CatalogLoader>(setup_.catalogURL, setup_.lastGood, std::move(bundled))),
      updates_(std::move(updates)) {
    if (!runtime_.background) {
        // Blocking work of its own, apart from Qt's global pool, which decodes images; removals
        // waiting for apps to quit must not hold up a catalog load.
        threads_ = std::make_unique<QThreadPool>();
        threads_->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        runtime_.background = [threads = threads_.get()](std::function<void()> work) {
            threads->start(std::move(work));
        };
    }
    checkOnOpen_ = readSetting(checkOnOpenKey);
    autoUpdateApps_ = readSetting(autoUpdateAppsKey);
    showInMenuBar_ = readSetting(showInMenuBarKey);
    try {
        const auto notified = context_->defaults().strings(context_->bundleId(), notifiedUpdatesKey);
        if (notified) notified_ = std::set<std::string>(notified->begin(), notified->end());
    } catch (const std::system_error& error) {
        log_.error("reading the announced updates failed: {}", error.what());
    }
    // An earlier run's notification is down now: the next check that finds its update still on
    // offer announces it anew.
    if (system_.takeDownEarlierUpdates) {
        bool forgotten = false;
        for (const auto& [id, version] : system_.takeDownEarlierUpdates())
            forgotten = notified_.erase(id + " " + version) > 0 || forgotten;
        if (forgotten) writeNotified();
    }
    refusedCopies_ = std::make_shared<RefusedCopies>(
        setup_.refusedFile,
        RefusedCopies::Earlier{
            [context = context_] { return context->defaults().value(context->bundleId(), refusedCopiesKey); },
            [context = context_] { context->defaults().remove(context->bundleId(), refusedCopiesKey); }},
        log_);

    auto env = Installer::Env::live(setup_.root, context_->bundleId(), setup_.helpers);
    env.policy = setup_.policy;
    env.download = setup_.download;
    env.installedBuild = [builds = builds_](const std::string& id) { return builds->build(id); };
    env.placed = [memory = refusedCopies_](const platform::FileIdentity& folder) {
        memory->forget({folder});
    };
    installer_ = std::make_unique<Installer>(
        std::move(env), Installer::onMain(kestrin::ui::Scheduler::executor(runtime_.scheduler),
                                          [self = QPointer<PorvalisModel>(this)](const std::string& id,
                                                                                 const JobState& state) {
                                              if (self) self->jobChanged(id, state);
                                          }));

    catalog_ = startCatalog();
    rebuildCards();
    derive();

    if (system_.mac.isLive) {
        watch_ = std::make_unique<RunningAppsWatch>(
            runtime_.scheduler, runtime_.background,
            [self = QPointer<PorvalisModel>(this)](const std::set<std::string>& identifiers) {
                if (self) self->appsStartedOrQuit(identifiers);
            });
    }
    subscribeToUpdates();
    // A place that did not answer answers again (a mount came back): a rescan tells its cards,
    // without waiting for the user's.
    answering_ = platform::PlaceReader::live().whenAnswering(
        [scheduler = runtime_.scheduler, self = QPointer<PorvalisModel>(this)](const std::filesystem::path&) {
            scheduler->post([self] {
                if (self) self->rescan();
            });
        });
}

PorvalisCatalog PorvalisModel::startCatalog() const {
    // A set-up's own file when it decodes to a catalog this hub reads, else the last good copy,
    // else the shipped one, else the empty one; the first load replaces it. The last good copy
    // is what the hub showed before it restarted: the shipped one would show its cards as not
    // published until the first load. Failures are not logged.
    if (setup_.catalogFile) {
        if (auto loaded = CatalogLoader::loadFile(*setup_.catalogFile)) return std::move(loaded->catalog);
    }
    if (auto fallback = loader_->fallback()) return std::move(fallback->catalog);
    return PorvalisCatalog{};
}

PorvalisModel::~PorvalisModel() {
    // Work under way ends early, and what has not started never will; none of it reaches the model.
    stop_.request_stop();
    if (updateTimer_) updateTimer_->cancel();
    if (threads_) {
        threads_->clear();
        threads_->waitForDone();
    }
}

void PorvalisModel::setFilter(GridLogic::Filter filter) {
    publish(filter_, filter, &PorvalisModel::filterChanged);
}

void PorvalisModel::setDetail(std::optional<std::string> id) {
    publish(detail_, std::move(id), &PorvalisModel::detailChanged);
}

void PorvalisModel::setFocusedCard(std::optional<std::string> id) {
    publish(focusedCard_, std::move(id), &PorvalisModel::focusedCardChanged);
}

void PorvalisModel::setShot(std::optional<int> index) {
    publish(shot_, index, &PorvalisModel::shotChanged);
}

namespace {
std::optional<std::string> idOf(const QString& id) {
    if (id.isEmpty()) return std::nullopt;
    return id.toStdString();
}
}  // namespace

QString PorvalisModel::filterName() const {
    const auto name = GridLogic::raw(filter_);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void PorvalisModel::setFilterName(const QString& raw) {
    if (const auto filter = GridLogic::filterFromRaw(raw.toStdString())) setFilter(*filter);
}

QString PorvalisModel::detailId() const {
    return QString::fromStdString(detail_.value_or(""));
}

void PorvalisModel::setDetailId(const QString& id) {
    setDetail(idOf(id));
}

QString PorvalisModel::focusedCardId() const {
    return QString::fromStdString(focusedCard_.value_or(""));
}

void PorvalisModel::setFocusedCardId(const QString& id) {
    setFocusedCard(idOf(id));
}

void PorvalisModel::setShotIndex(int index) {
    setShot(index < 0 ? std::nullopt : std::optional<int>(index));
}

void PorvalisModel::setConfirm(std::optional<Confirmation> confirmation) {
    publish(confirm_, std::move(confirmation), &PorvalisModel::confirmChanged);
}

std::optional<InstalledCopy> PorvalisModel::installedCopy(const std::string& id) const {
    return managedCopy(copies_, openOnly_, setup_.root, id);
}

std::optional<InstalledCopy> PorvalisModel::managedCopy(
    const std::map<std::string, std::vector<InstalledCopy>>& copies, const std::set<std::string>& openOnly,
    const std::filesystem::path& root, const std::string& id) {
    const auto found = copies.find(id);
    const auto& list = found == copies.end() ? std::vector<InstalledCopy>{} : found->second;
    if (openOnly.contains(id))
        return OpenOnly::primaryCopy(list, {InstallRoot::system(), InstallRoot::user()});
    return InstalledCopy::primary(list, root);
}

void PorvalisModel::whichRun(AppCopies apps,
                             std::function<void(const std::set<std::string>& running)> apply) {
    runtime_.background([apps = std::move(apps), runningNow = system_.runningNow,
                         scheduler = runtime_.scheduler, self = QPointer<PorvalisModel>(this),
                         apply = std::move(apply)]() mutable {
        const auto isRunning = runningNow();
        std::set<std::string> running;
        for (const auto& [id, app] : apps) {
            if (isRunning(id, app)) running.insert(id);
        }
        scheduler->post([self, running = std::move(running), apply = std::move(apply)] {
            if (self) apply(running);
        });
    });
}

std::optional<std::string> PorvalisModel::Builds::build(const std::string& id) const {
    const std::lock_guard lock(lock_);
    const auto found = map_.find(id);
    if (found == map_.end()) return std::nullopt;
    return found->second;
}

void PorvalisModel::Builds::replace(std::map<std::string, std::string> map) {
    const std::lock_guard lock(lock_);
    map_ = std::move(map);
}

std::string PorvalisModel::Confirmation::id() const {
    struct Identifier {
        std::string operator()(const Remove& remove) const { return "remove-" + remove.id; }
        std::string operator()(const UpdateRunning& update) const { return "update-" + update.id; }
        std::string operator()(const UpdateAll&) const { return "update-all"; }
    };
    return std::visit(Identifier{}, value);
}

}  // namespace porvalis
