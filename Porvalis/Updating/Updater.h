#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"
#include "Platform/Sparkle/SPUStandardUpdaterController.h"
#include "Platform/Sparkle/SPUUpdaterDelegate.h"
#include "Porvalis/Model/SystemCalls.h"
#include "Porvalis/Updating/SparkleUpdates.h"
#include "Porvalis/Updating/StandardUserDriver.h"

namespace porvalis {

// Keeps Porvalis itself up to date through the framework's standard controller and windows. It
// chooses the update to offer by the apps' rule, publishes whether a check can start now and the
// version of a newer Porvalis that the last check found. Main thread only; one per process.
class Updater final : public QObject, public platform::SPUUpdaterDelegate {
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged)
    Q_PROPERTY(QString newerVersion READ newerVersionText NOTIFY newerVersionChanged)
    // Why the framework would not start, for the settings' updates row; empty when it started.
    Q_PROPERTY(QString startProblem READ startProblem CONSTANT)

public:
    // What the updater works on; the application's is live(), tests make their own.
    struct Parts {
        platform::Bundle bundle;  // the running app: configuration, host, what is relaunched
        std::shared_ptr<kestrin::ui::Scheduler> scheduler;
        // The framework's environment without a relaunch; the Updater adds its own.
        SparkleUpdates::EnvFactory makeEnv;
        // The windows; none: the Updater's own.
        StandardUserDriver* driver = nullptr;
        // Ends Porvalis once the updated copy has been started.
        std::function<void()> quit;
        // Runs just before the updated copy is started: gives up the bus name it will claim.
        std::function<void()> release;
        // Runs when the updated copy was not started after release: takes the bus name back; false
        // when it could not.
        std::function<bool()> reclaim;
        // Porvalis' defaults, where the framework keeps its schedule; none: no scheduled checks.
        std::shared_ptr<platform::Defaults> defaults;
        // Keeps work to run as Porvalis quits, when an update staged by a scheduled check installs
        // (the framework's Schedule::atQuit).
        std::function<void(std::function<void(std::function<void()> done)>)> atQuit;

        static Parts live();
    };

    explicit Updater(Parts parts, QObject* parent = nullptr);
    ~Updater() override;

    // The process's Updater, made with Parts::live() on first use, on the main thread.
    static Updater& shared();

    bool canCheck() const { return canCheck_; }
    const std::optional<std::string>& newerVersion() const { return newerVersion_; }
    QString newerVersionText() const { return QString::fromStdString(newerVersion_.value_or("")); }
    QString startProblem() const;
    // None when the configuration lacks the feed or its key: no self-update at all.
    platform::SPUStandardUpdaterController* controller() { return controller_.get(); }

    // A check by the user, with the framework's windows; a check without any. Both do nothing
    // without a controller.
    void checkForUpdates();
    void checkForUpdateInformation();

    // Calls `watcher` with newerVersion at once and after each change: the model's news source.
    void watchNewerVersion(std::function<void(const std::optional<std::string>&)> watcher);
    // Fills the two self-update calls of `calls` with this Updater's checks.
    void fillSystemCalls(SystemCalls& calls);

    std::optional<platform::SUAppcastItem> bestValidUpdateInAppcast(const platform::SUAppcast& appcast,
                                                                    platform::SPUUpdater&) override;
    void didFindValidUpdate(platform::SPUUpdater&, const platform::SUAppcastItem& item) override;
    void updaterDidNotFindUpdate(platform::SPUUpdater&, const platform::SUError& error) override;

signals:
    void canCheckChanged();
    void newerVersionChanged();

private:
    void setCanCheck(bool value);
    void setNewerVersion(std::optional<std::string> version);

    platform::Bundle bundle_;
    std::shared_ptr<kestrin::ui::Scheduler> scheduler_;
    platform::Logger log_;
    bool canCheck_ = false;
    std::optional<std::string> newerVersion_;
    std::unique_ptr<StandardUserDriver> ownDriver_;
    StandardUserDriver* driver_ = nullptr;  // ownDriver_ or the one given
    // Last: its updater calls this delegate and the driver until it is gone.
    std::unique_ptr<platform::SPUStandardUpdaterController> controller_;
};

}  // namespace porvalis
