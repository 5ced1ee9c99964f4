#pragma once
#include <QObject>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "BuildSettings.h"
#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Executors/Executor.h"
#include "Platform/Log/Logger.h"
#include "Platform/Url/Url.h"
#include "Porvalis/Model/AppUpdating.h"
#include "Porvalis/Model/CardTable.h"
#include "Porvalis/Model/OpenOutcome.h"
#include "Porvalis/Model/RunningAppsWatch.h"
#include "Porvalis/Model/StartCheck.h"
#include "Porvalis/Model/SystemCalls.h"
#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Cards/CardView.h"
#include "PorvalisCore/Cards/Failure.h"
#include "PorvalisCore/Cards/OpenOnly.h"
#include "PorvalisCore/Cards/UpdateStatus.h"
#include "PorvalisCore/Catalog/CatalogLoader.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Installed/InstalledCopy.h"
#include "PorvalisCore/Installed/InstalledScan.h"
#include "PorvalisCore/Installed/RefusedCopies.h"
#include "PorvalisCore/Installed/SealedCopies.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Installer/Installer.h"
#include "PorvalisCore/Installer/JobState.h"
#include "PorvalisCore/Removal/Remover.h"
#include "PorvalisCore/Shots/ShotStore.h"
#include "PorvalisCore/Updates/ProbeSchedule.h"

class QThreadPool;

namespace kestrin::ui {
class AppContext;
}

namespace porvalis {

// The application's one state object: the catalog, the installed copies, the install jobs, the
// apps' update states and failures, the pending confirmation and the user's three settings. Made
// once per process; lives on the main thread, where every operation runs. Published fields have a
// getter and a change signal (scalars also a property); bookkeeping fields change silently and
// reach the views through the rebuilt cards. Work that outlives a call holds the model through a
// QPointer and does nothing once it is gone.
class PorvalisModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool scanned READ scanned NOTIFY scannedChanged)
    Q_PROPERTY(bool newerPorvalis READ newerPorvalis NOTIFY newerPorvalisChanged)
    Q_PROPERTY(bool checkingUpdates READ checkingUpdates NOTIFY checkingUpdatesChanged)
    Q_PROPERTY(bool updatesFailed READ updatesFailed NOTIFY updatesFailedChanged)
    Q_PROPERTY(bool checkOnOpen READ checkOnOpen WRITE setCheckOnOpen NOTIFY checkOnOpenChanged)
    Q_PROPERTY(bool autoUpdateApps READ autoUpdateApps WRITE setAutoUpdateApps NOTIFY autoUpdateAppsChanged)
    Q_PROPERTY(bool showInMenuBar READ showInMenuBar WRITE setShowInMenuBar NOTIFY showInMenuBarChanged)
    Q_PROPERTY(int shotsRevision READ shotsRevision NOTIFY shotsRevisionChanged)
    // The page fields as the views read and write them: "" for no id, -1 for no screenshot, the
    // filter by its raw name (an unknown name changes nothing).
    Q_PROPERTY(QString filter READ filterName WRITE setFilterName NOTIFY filterChanged)
    Q_PROPERTY(QString detail READ detailId WRITE setDetailId NOTIFY detailChanged)
    Q_PROPERTY(QString focusedCard READ focusedCardId WRITE setFocusedCardId NOTIFY focusedCardChanged)
    Q_PROPERTY(int shot READ shotIndex WRITE setShotIndex NOTIFY shotChanged)
    // Derived from the published fields: the bottom bar's line and the status menu's line.
    Q_PROPERTY(QString barLine READ barLine NOTIFY barChanged)
    Q_PROPERTY(QString statusLine READ statusLineText NOTIFY statusLineChanged)

public:
    using Download = decltype(Installer::Env::download);

    // Where the model reads and installs. A plain value; the live one is built once at launch.
    struct Setup {
        std::optional<platform::Url> catalogURL;           // none: the catalog is never fetched
        std::optional<std::filesystem::path> catalogFile;  // a local catalog used instead of the loader
        std::filesystem::path root;                        // the install root
        bool onlyRoot = false;                             // scan `root` alone
        std::vector<std::filesystem::path> scanFolders;    // searched for installed copies
        std::optional<std::vector<std::filesystem::path>> lookupWithin;  // limits the system's look-up
        std::optional<std::filesystem::path> trashDir;  // removed apps go here instead of the Trash
        CodeCheck::Policy policy = CodeCheck::Policy::release;
        std::filesystem::path lastGood;     // the last good copy of the fetched catalog
        std::filesystem::path refusedFile;  // the copies refused for good (RefusedCopies)
        std::filesystem::path sealedFile;   // the records of the copies whose seal held (SealedCopies)
        std::string supportEmail;           // offered by failure texts
        Download download;                  // fetches one archive for the Installer
        // The running bundle's helper programs: the Installer's unpacking helpers, and `launch`, which
        // the launcher entries start.
        std::filesystem::path helpers;

        // The application's set-up, from its configuration, storage folder and install roots.
        static Setup live(const kestrin::ui::AppContext& context);
        // The same from its parts: the root is `system` when `writable` says so, decided once
        // here, else `user`; both are scanned, `system` first. An absolute "KSInstallRoot" in the
        // configuration is the root instead and the only folder scanned, and the look-up keeps
        // only what lies in the folder that holds it.
        static Setup make(const kestrin::OwnerConfig& config, const std::filesystem::path& appFolder,
                          const std::filesystem::path& system, const std::filesystem::path& user,
                          const std::function<bool(const std::filesystem::path&)>& writable);

        // The installed-copies scan of this set-up: `root` alone with `onlyRoot`, else the scan
        // folders; `lookup` keeps only bundles inside `lookupWithin` (links resolved) when set;
        // every copy counts only when its seal holds in `seals`. `heldForWriting`, when set, is told
        // (on the scan's thread) of each copy that does not count as a process holds one of its files
        // open for writing, before the scan tells of it as not holding its seal.
        InstalledScan scan(
            OpenOnly::Lookup lookup, decltype(InstalledScan::running) running,
            std::shared_ptr<SealedCopies> seals,
            std::function<void(const std::filesystem::path& bundle)> heldForWriting = {}) const;
        // The folders that scan searches at their top level.
        std::vector<std::filesystem::path> scanRoots() const;
    };

    // The installed build of each app as the last rescan found it, shared with the Installer,
    // which asks from its own threads. The map is only ever replaced whole.
    class Builds {
    public:
        std::optional<std::string> build(const std::string& id) const;  // any thread
        void replace(std::map<std::string, std::string> map);

    private:
        mutable std::mutex lock_;
        std::map<std::string, std::string> map_;
    };

    // The confirmation dialog waiting for an answer.
    struct Confirmation {
        struct Remove {
            std::string id;
            bool running;  // the app ran when removal was asked for
            friend bool operator==(const Remove&, const Remove&) = default;
        };
        struct UpdateRunning {
            std::string id;
            friend bool operator==(const UpdateRunning&, const UpdateRunning&) = default;
        };
        struct UpdateAll {
            std::vector<std::string> running;
            std::vector<std::string> others;
            friend bool operator==(const UpdateAll&, const UpdateAll&) = default;
        };
        std::variant<Remove, UpdateRunning, UpdateAll> value;

        static Confirmation remove(std::string id, bool running) { return {Remove{std::move(id), running}}; }
        static Confirmation updateRunning(std::string id) { return {UpdateRunning{std::move(id)}}; }
        static Confirmation updateAll(std::vector<std::string> running, std::vector<std::string> others) {
            return {UpdateAll{std::move(running), std::move(others)}};
        }
        // "remove-<id>", "update-<id>", "update-all": what the dialog tells confirmations apart by.
        std::string id() const;

        friend bool operator==(const Confirmation&, const Confirmation&) = default;
    };

    // What the design reaches as process-wide services, handed in so that tests replace them.
    struct Runtime {
        std::shared_ptr<kestrin::ui::Scheduler> scheduler;
        // Runs blocking work (catalog loads, rescans, removing apps, listing the running apps,
        // screenshot downloads) off the main thread. A removal may wait 10 s for an app to quit, so pieces
        // should not wait for each other. None: threads of the model's own, which it waits for
        // when it goes, after asking their work to stop.
        platform::Executor background;
        // The Dock (taskbar) badge; none removes it.
        std::function<void(const std::optional<QString>& text)> setBadge;
        // A spoken announcement for assistive technologies.
        std::function<void(const QString& text)> announce;
        // The self-updater's news: calls its argument with the newer version of Porvalis it knows
        // of (none: none), once at once and again at each change, on the main thread. Followed
        // only with the live system calls.
        std::function<void(std::function<void(const std::optional<std::string>&)>)> watchNewerVersion;
        // The screenshot gate, fed by the network's metering monitor: none until its first
        // verdict, then whether screenshots may be downloaded now (the network is neither metered
        // nor constrained). A refresh waits up to 2 s for the first verdict. Any thread.
        std::function<std::optional<bool>()> shotsGate;
        // Hands a refreshed store and its rows to the views' index of verified screenshots, which
        // calls its last argument on the main thread once it holds them. None: nothing indexes.
        std::function<void(std::shared_ptr<const ShotStore>, std::vector<PorvalisCatalog::Row>,
                           std::function<void()>)>
            indexShots;
        // The copies whose seal held, which the rescans and the openings ask; none: the model's
        // own, over CodeCheck::holdsSeal.
        std::shared_ptr<SealedCopies> seals;
        // The check right before each start and update of a copy; none: the disk's.
        std::shared_ptr<const StartCheck> startCheck;
    };

    using Bundled = std::function<PorvalisCatalog()>;

    // Reads the settings, builds the loader and the Installer, chooses the first catalog
    // (`setup.catalogFile` when it decodes, else the loader's catalog without fetching: the last
    // good copy, else `bundled`, the shipped catalog, else the empty one) and builds its cards.
    // With the live system calls it follows apps starting and quitting.
    PorvalisModel(std::shared_ptr<kestrin::ui::AppContext> context, Setup setup,
                  std::shared_ptr<AppUpdating> updates, SystemCalls system, Runtime runtime,
                  Bundled bundled = &PorvalisCatalog::bundled, QObject* parent = nullptr);
    ~PorvalisModel() override;

    const Setup& setup() const { return setup_; }
    const kestrin::ui::AppContext& context() const { return *context_; }
    const SystemCalls& system() const { return system_; }
    // The main thread and the clocks the model runs on, for work that keeps time alongside it.
    const std::shared_ptr<kestrin::ui::Scheduler>& scheduler() const { return runtime_.scheduler; }
    const PorvalisCatalog& catalog() const { return catalog_; }
    Installer& installer() { return *installer_; }
    AppUpdating& updates() { return *updates_; }
    const Builds& builds() const { return *builds_; }

    // Published. Every reader of the cards and of what derives from them (the bar, the status
    // line, the badge) meets them rebuilt: a rebuild asked for earlier in this turn runs first.
    const std::vector<CardInput>& cards() const {
        settleCards();
        return cards_;
    }
    // The cards as a list for the views, refreshed with every rebuild of the cards: a change of
    // one card announces its row alone.
    const CardTable& cardTable() const {
        settleCards();
        return cardTable_;
    }
    const std::map<std::string, std::vector<InstalledCopy>>& copies() const { return copies_; }
    // The first rescan has been applied. Until then the installed copies are unknown, so nothing
    // that follows from them is told: the card table's views have no state line or control, the
    // status line is empty, the bar has no button and the views show no header line and no
    // empty-filter notice.
    bool scanned() const { return scanned_; }
    const std::vector<std::pair<std::string, InstalledCopy>>& otherCopies() const { return otherCopies_; }
    const std::set<std::string>& otherCopyRefused() const { return otherCopyRefused_; }
    // The folders the look-up searches for other copies (Downloads, Desktop) that did not answer the
    // last rescan: copies there are not seen until they answer.
    const std::vector<std::filesystem::path>& silentFolders() const { return silentFolders_; }
    // The copies of each app the last rescan refused for good, as others can change them or once
    // could: they stay refused, also across launches, until a new install replaces them.
    const std::map<std::string, std::vector<CardInput::Refused>>& refusedCopies() const { return refused_; }
    GridLogic::Filter filter() const { return filter_; }
    void setFilter(GridLogic::Filter filter);
    const std::optional<std::string>& detail() const { return detail_; }
    void setDetail(std::optional<std::string> id);
    const std::optional<std::string>& focusedCard() const { return focusedCard_; }
    void setFocusedCard(std::optional<std::string> id);
    std::optional<int> shot() const { return shot_; }
    void setShot(std::optional<int> index);
    QString filterName() const;
    void setFilterName(const QString& raw);
    QString detailId() const;
    void setDetailId(const QString& id);
    QString focusedCardId() const;
    void setFocusedCardId(const QString& id);
    int shotIndex() const { return shot_.value_or(-1); }
    void setShotIndex(int index);
    const std::set<std::string>& justInstalled() const { return justInstalled_; }
    const std::optional<GridLogic::Recent>& recent() const { return recent_; }
    const std::vector<std::string>& batch() const { return batch_; }
    bool newerPorvalis() const { return newerPorvalis_; }
    bool checkingUpdates() const { return checkingUpdates_; }
    std::optional<std::chrono::system_clock::time_point> updatesCheckedAt() const {
        return updatesCheckedAt_;
    }
    bool updatesFailed() const { return updatesFailed_; }
    // The last check failed only as the servers answered too slowly: it is not called offline.
    bool updatesSlow() const { return updatesSlow_; }
    const std::optional<Confirmation>& confirm() const { return confirm_; }
    void setConfirm(std::optional<Confirmation> confirmation);
    int shotsRevision() const { return shotsRevision_; }

    // The settings. Every assignment writes its key and runs its follow-up, also when the value
    // is unchanged; the change signals fire on change only.
    bool checkOnOpen() const { return checkOnOpen_; }
    void setCheckOnOpen(bool on);
    bool autoUpdateApps() const { return autoUpdateApps_; }
    // Also writes every installed family app's own preference again.
    void setAutoUpdateApps(bool on);
    bool showInMenuBar() const { return showInMenuBar_; }
    // Also brings the Dock icon in line; emits showInMenuBarAssigned on every call.
    void setShowInMenuBar(bool on);

    // Bookkeeping.
    bool catalogNewer() const { return catalogNewer_; }
    const std::optional<std::string>& feedNewer() const { return feedNewer_; }
    const std::set<std::string>& notified() const { return notified_; }
    const std::map<std::string, bool>& autoUpdateWritten() const { return autoUpdateWritten_; }
    const std::set<std::string>& openOnly() const { return openOnly_; }
    const std::map<std::string, JobState>& jobs() const { return jobs_; }
    bool windowOpen() const { return windowOpen_; }
    // Kept by the application's window handling; the Dock rule reads it.
    void setWindowOpen(bool open) { windowOpen_ = open; }
    bool dockShown() const { return dockShown_; }

    // A menu command on one app.
    enum class MenuAction { open, install, update, showInFinder, remove };
    // Whether the command may run now on the app: open, install and update when the card's control
    // is that; show in the file manager for its handledCopy; remove for that copy with no job,
    // removal or update under way. Neither of the last two while the copy does not answer
    // (InstalledCopy::answers, platform::PlaceReader::answers): nothing that needs its files is
    // offered until it answers.
    bool allows(MenuAction action, const std::optional<std::string>& id) const;

    // The Dock rule: without a main window, Porvalis shows a Dock icon exactly when it has no
    // menu-bar item; with one it always does. Calls showInDock only when that changes.
    void applyDockRule();
    // Writes the automatic-update preference of each installed family app whose written value
    // differs from autoUpdateApps (or was never written in this run).
    void writeAutoUpdatePreferences();
    // The copy the hub manages: for an open-only app the primary copy in one of the two roots,
    // else the copy directly in the install root or the one with the highest build.
    std::optional<InstalledCopy> installedCopy(const std::string& id) const;
    // The copy Show in Folder and Move to Trash act on, on the card's menu and the app's page: the
    // managed one, else the refused one the card offers (CardInput::handledCopy).
    std::optional<std::filesystem::path> handledCopy(const std::string& id) const;

    // Catalog loading, installed copies and cards.

    // Shows the set-up's catalog file when it decodes, else what the loader answers (it fetches
    // at most hourly, every minute when forced), then rescans and, once that is applied (and
    // catalogLoaded is emitted), when `check` is set and either
    // `force` or checking on opening is, checks for updates; `done` runs on the main thread once
    // this load is applied and its check has ended, unless the model is gone. Loads run one at a time on the
    // one loader: requests made during a load join into one load after it, forced and checking when any of
    // them asked to, so the newest request is applied last.
    void loadCatalog(bool force, bool check, std::function<void()> done = {});
    // A window of the program became key at `at`: rescans and, once that is applied, when
    // checking on opening is on and 900 s have passed since the last check, runs a forced check.
    void windowBecameKey(std::chrono::system_clock::time_point at, std::function<void()> done = {});
    // Finds the installed copies and the other copies worth offering for the Trash again, off the
    // main thread (folder listings, Info.plist reads, running-instance and seal checks), then, on
    // the main thread, rebuilds what follows from them: failures that no longer hold, the installed
    // builds, the cards and the apps' automatic-update preferences. `done` runs on the main thread
    // once a rescan begun after this call has been applied, unless the model is gone. Rescans run
    // one at a time: requests made during one join into one after it.
    void rescan(std::function<void()> done = {});
    // One card per catalog row in catalog order, after the hub's own card while a newer Porvalis
    // is known.
    void rebuildCards();
    std::optional<CardInput> card(const std::string& id) const;
    std::optional<CardView> cardView(const std::string& id) const;
    // What the bottom bar shows, for the cards, the batch, the banner, the last check and the
    // page: while a detail page or an empty filter shows, only the stop button stays.
    const GridLogic::Bar& bar() const {
        settleCards();
        return bar_;
    }
    QString barLine() const { return QString::fromStdString(bar().line); }
    // The status menu's line: while busy the bar's line (how far the work has got), else the
    // menu-bar line of the cards and the last check.
    const std::string& statusLine() const {
        settleCards();
        return statusLine_;
    }
    QString statusLineText() const { return QString::fromStdString(statusLine()); }
    // An install job or an app update is under way.
    bool isBusy() const;
    // Install jobs under way plus app updates under way.
    int unfinishedCount() const;
    // App updates downloading or installing.
    int busyUpdateCount() const;
    // The Dock badge: the unfinished count while busy, else the number of available updates;
    // none for 0.
    std::optional<std::string> badgeText() const;
    // Refreshes the screenshot cache for the catalog's rows off the main thread, one refresh at a
    // time; of the catalogs asked for meanwhile only the last is refreshed next.
    void loadShots(PorvalisCatalog catalog);
    // The hub's own card while `newer` is the version of Porvalis on offer; `running` is the
    // running program's bundle.
    static CardInput hubCard(const std::optional<PorvalisCatalog::Hub>& hub, const std::string& newer,
                             const platform::Bundle& running);

    // Opening and removal.

    using Opened = std::function<void(OpenOutcome)>;
    // Opens the app's installed copy and rescans once it has opened; a menu-bar app leaves the
    // menuBar banner until the next change, or until a rescan begun after the opening finds the
    // app not running; any other clears the banner. The copy starts only once the check right
    // before it (StartCheck, off the main thread) lets it, by the trust the scan gave it; when it
    // does not (others can change the copy now, its seal no longer holds, it is gone, or its place
    // does not answer), the window is told why (refuseOpen) and a rescan follows. `done` gets the
    // outcome on the main thread, also once the model is gone (then `failed`); for a refusal it
    // runs before the window is told, so that a caller can first bring up a window that shows it.
    void open(const std::string& id, Opened done = {});
    // What the window is told when the copy at `url` of the app named `name` was not opened, or
    // with `update` not updated, for the refusal `why` (isRefusal): refusalText.
    static std::string refusedText(std::string_view name, const std::filesystem::path& url, OpenOutcome why,
                                   bool update = false);
    // Asks for the removal confirmation of an app whose removal allows() now and still does
    // once it is known, off the main thread, whether the app runs.
    void requestRemove(const std::string& id);
    // Moves the app to the Trash, when allows() its removal, once its seal, quitting it and the
    // move allow it, then rescans; a failure stays on the card. `done` runs on the main thread at
    // the end, unless the model is gone.
    void remove(const std::string& id, std::function<void()> done = {});
    // Moves a listed other copy of the app to the Trash, then rescans; a refused path is
    // remembered until a move of it succeeds. An unlisted copy changes nothing.
    void trashOtherCopy(const std::string& id, const std::filesystem::path& url,
                        std::function<void()> done = {});
    // Shows a result banner, cleared after `clearAfter` when given.
    void setRecent(GridLogic::Recent recent,
                   std::optional<kestrin::ui::Scheduler::Clock::duration> clearAfter);
    // The app's catalog name, or the id for an app not in the catalog.
    std::string name(const std::string& id) const;

    // Install jobs. The Installer gets its rows in a later turn of the main loop, so these
    // return first; its reports come back one turn each, in order.

    // Installs every app whose card can be installed.
    void installAll();
    // Installs the catalog apps among `ids`, in catalog order. They join the running batch while
    // another of its apps is busy, else they start a new one.
    void install(const std::vector<std::string>& ids);
    // Installs again every app whose install failed and may be retried.
    void tryAgainAll();
    // Repeats the app's failed action: its update (asking first, as update() does, when the app
    // runs), its removal, or its install.
    void tryAgain(const std::string& id);
    // The card's main button: install, open, update, try again or stop, as the card shows it.
    void primaryAction(const std::string& id);
    // Cancels every install job; each then reports that it was cancelled.
    void stopAll();
    // Marks the app as just installed for 3 s.
    void markJustInstalled(const std::string& id);
    // Sets the Dock badge and, once nothing runs, answers a waiting quit or quits as asked.
    void finishIfIdle();
    // Quit once no job and no app update runs any more. Assigning showInMenuBar true withdraws it.
    bool quitWhenIdle() const { return quitWhenIdle_; }
    void setQuitWhenIdle(bool on) { quitWhenIdle_ = on; }
    // The deferred answer to a quit request, run once when the model is idle or taken earlier by
    // whoever answers first.
    void setPendingQuit(std::function<void()> reply) { pendingQuit_ = std::move(reply); }
    std::function<void()> takePendingQuit() { return std::exchange(pendingQuit_, nullptr); }

    // Update checks.

    // Probes each installed catalog app's feed, one after another, when `force` is set or an hour
    // has passed since the last check; then announces new versions and sets the badge. The check
    // failed when a feed could not be reached or the last catalog fetch failed. `done`
    // runs on the main thread at the end, also when the check did not run, unless the model is
    // gone. Checks are not serialised against each other.
    void checkUpdates(bool force, std::function<void()> done = {});
    // The user's check: a forced catalog load followed by a forced check.
    void checkAppUpdatesNow(std::function<void()> done = {});
    // Every "check now" button and command: the hub's own update information at once, then the
    // apps' check in a later turn, so the press returns first.
    void checkEverythingNow();

    // App updates.

    // Updates one installed app: the hub's own id goes to the self-updater; whether any other
    // runs is asked off the main thread, and a running one asks for confirmation first, after
    // which `asks` runs on the main thread.
    void update(const std::string& id, std::function<void()> asks = {});
    // Updates one installed app without asking, once the check right before it (StartCheck, off
    // the main thread) lets its copy start; when it does not, nothing is updated and the window is
    // told why (refuseOpen). `done` runs on the main thread once the update has ended (or at once
    // when there is none to run), unless the model is gone. Does nothing while this program
    // already updates the app.
    void runUpdate(const std::string& id, std::function<void()> done = {});
    // Updates the apps one after another in a later turn, the hub's own id last through the
    // self-updater.
    void startUpdates(std::vector<std::string> ids, std::function<void()> done = {});
    // Updates every app with an update ready, asking first when some of them run (asked off the
    // main thread; `asks` runs on the main thread once the confirmation waits). The apps are those
    // ready both when asked and when the answer comes, from the same copies.
    void updateAll(std::function<void()> asks = {});
    // The catalog name of each id (the id itself when it has none).
    std::vector<std::string> names(const std::vector<std::string>& ids) const;

    // The hub's own id and how long result banners stay.
    static constexpr const char* hubId = build::bundleIdentifier;
    static constexpr std::chrono::seconds recentDuration{6};
    // How long a just-installed app is marked, and how long another updater's failure stays.
    static constexpr std::chrono::seconds justInstalledDuration{3};
    static constexpr std::chrono::seconds updatingElsewhereDuration{30};

    // The user-defaults keys of the three settings, of the announced updates and of the copies
    // an earlier version refused for good (RefusedCopies::Earlier).
    static constexpr const char* checkOnOpenKey = "checkOnOpen";
    static constexpr const char* autoUpdateAppsKey = "autoUpdateApps";
    static constexpr const char* showInMenuBarKey = "showInMenuBar";
    static constexpr const char* notifiedUpdatesKey = "notifiedUpdates";
    static constexpr const char* refusedCopiesKey = "refusedCopies";

signals:
    void cardsChanged();
    void scannedChanged();
    void copiesChanged();
    void otherCopiesChanged();
    void otherCopyRefusedChanged();
    void silentFoldersChanged();
    void filterChanged();
    void detailChanged();
    void focusedCardChanged();
    void shotChanged();
    void justInstalledChanged();
    void recentChanged();
    void batchChanged();
    void newerPorvalisChanged();
    void checkingUpdatesChanged();
    void updatesCheckedAtChanged();
    void updatesFailedChanged();
    void updatesSlowChanged();
    void confirmChanged();
    void checkOnOpenChanged();
    void autoUpdateAppsChanged();
    void showInMenuBarChanged();
    // Every assignment of showInMenuBar, equal or not: the status item follows it.
    void showInMenuBarAssigned(bool on);
    void shotsRevisionChanged();
    void barChanged();
    void statusLineChanged();
    // A catalog load was applied (the catalog may be the same as before); the cards are rebuilt.
    void catalogLoaded();

private:
    friend struct ModelAccess;  // the model's tests

    // Sets a published field and announces it, only when it changes, then derives the bar and
    // the status line again: every published field passes here, so they never lag behind one.
    // Listeners meet the cards rebuilt.
    template <typename T>
    void publish(T& field, T value, void (PorvalisModel::*changed)()) {
        if (field == value) return;
        settleCards();
        field = std::move(value);
        emit(this->*changed)();
        derive();
    }
    // Recomputes the bar and the status line, announcing each that changed.
    void derive();
    // Marks the cards for rebuilding, for the changes that come in bursts (download steps): the
    // rebuild runs once for all the requests of a turn of the main loop, in a later turn, or
    // earlier when the cards are read or the model announces another change.
    void rebuildCardsSoon();
    // Runs the rebuild asked for, if any. The cards are what the bookkeeping makes of them, so a
    // reader may bring them up to date.
    void settleCards() const;

    PorvalisCatalog startCatalog() const;
    bool readSetting(const char* key) const;
    void writeSetting(const char* key, bool on);
    // The Installer's report of one job, on the main thread.
    void jobChanged(const std::string& id, const JobState& state);
    // The report, its failure told as the copy's in the way when the name it found taken is a copy the
    // hub refuses for good: the Installer judges only who can change that copy now.
    JobState withRefusal(const std::string& id, const JobState& state) const;
    // The banner of a batch that has ended, from its members' end states.
    void batchEnded();
    void say(const std::string& text);
    // Sends the Dock badge when it differs from the one sent last: it is asked for at every step
    // of every job, and each sending is a D-Bus signal the taskbar redraws for.
    void showBadge();

    // Apps, each by its id and the copy asked about.
    using AppCopies = std::vector<std::pair<std::string, std::filesystem::path>>;
    // Asks which of `apps` run, off the main thread (the answer lists the system's processes once);
    // `apply` gets the ids of those that run on the main thread, unless the model is gone. State
    // may change meanwhile: `apply` checks again what it acts on.
    void whichRun(AppCopies apps, std::function<void(const std::set<std::string>& running)> apply);
    // The apps whose update is ready, each with the copy an update would quit (none for the hub's
    // own and an app without an installed copy).
    std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> readyUpdates() const;

    // One update check walking its apps.
    struct Check {
        std::vector<std::string> ids;  // the catalog's apps when the check began
        std::size_t next = 0;
        bool offline = false;
        bool slow = false;
        std::function<void()> done;
    };
    void probeNext(std::shared_ptr<Check> check);
    void checkEnded(const Check& check);
    // Takes the app's update notifications off the screen: its update is in place, or it is gone.
    // With `reached`, the installed version, only those of the versions it has reached or passed.
    void withdrawUpdateNotifications(const std::string& id,
                                     const std::optional<std::string>& reached = std::nullopt);
    // Takes off the screen each announced version the installed copies have reached or passed,
    // and those of apps that are gone: also after an update or removal the hub did not run (the
    // app's own, or one while the hub was not running).
    void withdrawPassedNotifications();
    // Each announced version is withdrawn once per run: the center closes what still shows.
    void withdrawNotification(const std::string& id, const std::string& version);
    // Stores the announced versions in the defaults.
    void writeNotified();
    void subscribeToUpdates();
    void scheduleUpdateTimer();
    void newerVersionKnown(const std::optional<std::string>& version);

    // Hands the update of the app's `copy`, which the check before it let through, to its updater.
    void startUpdate(const std::string& id, const InstalledCopy& copy, const std::string& name,
                     std::function<void()> done);
    void updateEnded(const std::string& id, const std::string& fromBuild, const std::string& name,
                     UpdateOutcome outcome);
    void runUpdates(std::vector<std::string> ids, std::size_t next, std::function<void()> done);

    // What a rescan finds off the main thread.
    struct Scan {
        std::map<std::string, std::vector<InstalledCopy>> copies;
        std::vector<std::pair<std::string, InstalledCopy>> otherCopies;
        // The install root when it did not answer the scan (platform::PlaceReader::answers).
        std::filesystem::path silentRoot;
        // The look-up's folders that did not answer it, as silentFolders() gives them.
        std::vector<std::filesystem::path> silentFolders = {};
        // The copies refused for good.
        std::map<std::string, std::vector<CardInput::Refused>> refused = {};
    };
    // Blocks: the background executor's. Of the system calls it takes only the two it makes, so a
    // rescan copies no more than those to the background. `known` and `lastRefused` are what the last
    // scan found and refused, kept, not answering, for a place that does not answer; the seals of
    // copies no longer found are forgotten. A bundle in a root that cannot be read
    // (InstalledScan::unreadable) is refused for the app the last scan found there, else for the app
    // whose name it bears in `bundleNames` ("Name.app" to identifier).
    static Scan scan(const Setup& setup, const std::vector<std::string>& ids,
                     const decltype(SystemCalls::applications)& applications,
                     const decltype(SystemCalls::runningNow)& runningNow, std::shared_ptr<SealedCopies> seals,
                     InstalledScan::Copies known, std::shared_ptr<RefusedCopies> refused,
                     std::map<std::string, std::vector<CardInput::Refused>> lastRefused = {},
                     const std::map<std::string, std::string>& bundleNames = {});
    // The scan's test of a bundle judged (InstalledScan::refuses), as `memory` judges it
    // (RefusedCopies::judge). Each refused copy is added to `found.refused`.
    static bool refuses(RefusedCopies& memory, Scan& found, const std::string& id,
                        const platform::PlaceReader::Judgement& judgement);
    // The desktop's launcher follows each rescan, as the system's registry follows the
    // Applications folders: an app's managed copy has an entry while the scan trusts it as
    // `lasting`, and the entries of other apps, and of apps that are gone, are removed. Runs beside
    // the scan, off the main thread; what fails is logged.
    static void keepLauncherEntries(const Setup& setup, const std::vector<std::string>& ids,
                                    const Scan& found, const platform::Logger& log);
    void startRescan();
    void rescanEnded(Scan found, std::vector<std::function<void()>> done);
    // installedCopy over the given copies and open-only apps.
    static std::optional<InstalledCopy> managedCopy(
        const std::map<std::string, std::vector<InstalledCopy>>& copies,
        const std::set<std::string>& openOnly, const std::filesystem::path& root, const std::string& id);

    // Requests that wait for the running load, joined.
    struct LoadRequest {
        bool force = false;
        bool check = false;  // an update check follows the load
        std::vector<std::function<void()>> done;
    };
    void startLoad();
    void loadEnded(CatalogLoader::Loaded loaded, LoadRequest request);
    // The update check that may follow a load.
    void checkAfterLoad(bool force, bool check, std::function<void()> done);
    // Refreshes the screenshot store for `rows` off the main thread, then has the views index it.
    void refreshShots(std::vector<PorvalisCatalog::Row> rows);
    void shotsRefreshed();
    // Running apps reported by the watch; a catalog app among them is worth a rescan.
    void appsStartedOrQuit(const std::set<std::string>& identifiers);
    // The remover of a copy the hub counts, which takes only the maker's sealed copy; `refused`: of a
    // copy the hub refused (CardInput::Refused), which goes to the Trash whatever its seal says, as
    // the card and the refusal offer (a move to the Trash can be undone).
    Remover remover(bool refused = false) const;
    void clearRecent();
    // The rescan begun after a menu-bar app was opened has been applied: the app's hint now
    // follows whether it runs.
    void menuBarAppOpened(const std::string& id);
    // Ends the menuBar banner of an app that followed its running and no longer runs.
    void endStaleMenuBarHint();
    using Decided = std::function<void(std::optional<OpenOutcome> refusal)>;
    // Asks, off the main thread, whether the app's `copy` may start or be updated now
    // (StartCheck); `decided` gets none when it may, else why not, on the main thread. Asks made
    // while a check of the same copy is under way join it rather than wait on a thread of their
    // own. Once the model is gone `decided` still runs, with `failed`, and must not reach the model.
    void whenTrusted(const std::string& id, const InstalledCopy& copy, Decided decided);
    // Opens the copy at `url` of the app, as open() decided.
    void launch(const std::string& id, const std::filesystem::path& url, Opened done);
    // Tells `done`, then the window, why the copy at `url` was not opened, or with `update` not
    // updated, and rescans.
    void openRefused(const std::string& id, const std::filesystem::path& url, OpenOutcome why, Opened done,
                     bool update = false);
    // Tells the window why the copy at `url` did not start when the system found its program busy
    // (OpenOutcome::busy); the window learns of any other failure from the open itself.
    void tellIfBusy(const std::string& id, const std::filesystem::path& url, OpenOutcome outcome);
    // Drops the copy at `url` that counts for the app, which the start check has just refused as `why`,
    // and keeps it refused, as the rescan after the refusal will: the card, and Move to Trash confirmed
    // before that rescan lands, treat it as refused at once. Nothing for another copy or outcome.
    void refuseCounted(const std::string& id, const std::filesystem::path& url, OpenOutcome why);
    // What the window offers beside a refusal that asks to move the copy to the Trash: Move to Trash,
    // asking first, as Remove does, for a copy the hub refuses or will refuse at the rescan after the
    // refusal (one in an install root); Show in Folder for a copy elsewhere whose seal broke, which
    // that rescan no longer counts, as a download that is not the maker's.
    std::vector<SystemCalls::Offer> refusalOffers(const std::string& id, const std::filesystem::path& url,
                                                  OpenOutcome why);
    void removeEnded(const std::string& id, const Remover::Result& result);
    void otherCopyMoveEnded(const std::string& id, const std::filesystem::path& url,
                            const Remover::Result& result);

    Setup setup_;
    std::shared_ptr<kestrin::ui::AppContext> context_;
    SystemCalls system_;
    Runtime runtime_;
    platform::Logger log_;
    // Shared with the load under way, which alone uses it then.
    std::shared_ptr<CatalogLoader> loader_;
    bool loading_ = false;
    std::optional<LoadRequest> loadPending_;
    bool rescanning_ = false;
    // Keeps the place layer's call when a place answers again (platform::PlaceReader::whenAnswering).
    std::shared_ptr<const void> answering_;
    // The `done` calls of the rescan requested while one runs.
    std::optional<std::vector<std::function<void()>>> rescanPending_;
    PorvalisCatalog catalog_;
    std::shared_ptr<AppUpdating> updates_;
    std::vector<CardInput> cards_;
    CardTable cardTable_{setup_.supportEmail};
    // A rebuild of the cards was asked for (rebuildCardsSoon) and has not run yet.
    bool cardsStale_ = false;
    std::map<std::string, std::vector<InstalledCopy>> copies_;
    bool scanned_ = false;
    // The install root while the last scan found it not answering; empty while it answers.
    std::filesystem::path silentRoot_;
    std::vector<std::filesystem::path> silentFolders_;
    std::vector<std::pair<std::string, InstalledCopy>> otherCopies_;
    std::set<std::string> otherCopyRefused_;
    std::map<std::string, std::vector<CardInput::Refused>> refused_;
    GridLogic::Filter filter_ = GridLogic::Filter::all;
    std::optional<std::string> detail_;
    std::optional<std::string> focusedCard_;
    std::optional<int> shot_;
    std::set<std::string> justInstalled_;
    std::optional<GridLogic::Recent> recent_;
    // The menu-bar app whose banner a rescan begun after its opening found running: a later
    // rescan that finds it not running ends the banner. A rescan begun before the opening says
    // nothing of it.
    std::optional<std::string> hintFollows_;
    std::vector<std::string> batch_;
    bool newerPorvalis_ = false;
    bool catalogNewer_ = false;
    // The last catalog fetch failed: a check meanwhile cannot say that everything is up to date.
    bool catalogFetchFailed_ = false;
    bool catalogFetchSlow_ = false;
    std::optional<std::string> feedNewer_;
    // True while any check runs: checks are not serialised, and the first to end is not the last.
    bool checkingUpdates_ = false;
    int checksRunning_ = 0;
    std::optional<std::chrono::system_clock::time_point> updatesCheckedAt_;
    bool updatesFailed_ = false;
    bool updatesSlow_ = false;
    bool quitWhenIdle_ = false;
    std::function<void()> pendingQuit_;
    std::optional<Confirmation> confirm_;
    bool checkOnOpen_ = true;
    bool autoUpdateApps_ = true;
    bool showInMenuBar_ = true;
    std::map<std::string, bool> autoUpdateWritten_;
    std::set<std::string> notified_;
    // The announced versions withdrawn in this run, as in notified_.
    std::set<std::string> withdrawn_;
    ProbeSchedule probes_;
    std::optional<kestrin::ui::Scheduler::Handle> recentTask_;
    std::map<std::string, Failure> failures_;
    std::map<std::string, std::string> failedFrom_;
    std::map<std::string, UpdateStatus> updateState_;
    // The apps this program updates now; progress reported after an update ended is dropped.
    std::set<std::string> updating_;
    std::set<std::string> removing_;
    std::map<std::string, JobState> jobs_;
    std::map<std::string, JobState> batchResults_;
    std::set<std::string> openOnly_;
    const std::shared_ptr<Builds> builds_ = std::make_shared<Builds>();
    // The copies whose seal held, shared by the rescans and the openings and kept across launches,
    // so that an unchanged copy is hashed once.
    const std::shared_ptr<SealedCopies> seals_ =
        runtime_.seals ? runtime_.seals
                       : std::make_shared<SealedCopies>(SealedCopies::Kept{setup_.sealedFile, log_});
    const std::shared_ptr<const StartCheck> startCheck_ =
        runtime_.startCheck ? runtime_.startCheck : std::make_shared<StartCheck>();
    // Shared with the rescans, the checks before a start and the Installer's jobs, off the main
    // thread.
    std::shared_ptr<RefusedCopies> refusedCopies_;
    // The checks before a start or update under way, by copy, each with what its askers do with
    // the answer. Main thread; shared with the checks, which answer their askers also once the
    // model is gone.
    using StartChecks = std::map<std::string, std::vector<Decided>>;
    const std::shared_ptr<StartChecks> startChecks_ = std::make_shared<StartChecks>();
    int shotsRevision_ = 0;
    GridLogic::Bar bar_;
    std::string statusLine_;
    bool shotsRunning_ = false;
    std::optional<PorvalisCatalog> shotsPending_;
    // Made on the first refresh.
    std::shared_ptr<const ShotStore> shots_;
    std::unique_ptr<RunningAppsWatch> watch_;
    std::optional<kestrin::ui::Scheduler::Handle> updateTimer_;
    bool windowOpen_ = true;
    // The Dock badge sent last; none before the first.
    std::optional<std::optional<std::string>> badgeSent_;
    bool dockShown_ = true;
    // Asked to stop when the model goes: the background work's loads, downloads and removals.
    std::stop_source stop_;
    // The threads behind `runtime_.background` when the runtime gives none.
    std::unique_ptr<QThreadPool> threads_;
    // Last, so that it is stopped, with every job ended, before the rest goes.
    std::unique_ptr<Installer> installer_;
};

}  // namespace porvalis
