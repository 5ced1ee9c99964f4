/*
 * Runs Porvalis' own updates: it joins Sparkle's standard controller to a user driver, the
 * relaunch steps and a schedule, and serves as the updater's delegate. The constructor takes what
 * it depends on as Parts, which live() fills for the running app. Callbacks update canCheck_ and
 * newerVersion_, and a Qt signal goes out when either changes. Without configured updates there is
 * no controller, and the check methods do nothing.
 */
#include "Porvalis/Updating/Updater.h"

#include "BuildSettings.h"

#include <QDBusConnection>
#include <QPointer>
#include <utility>

#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Core/QtScheduler.h"
#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/System/MacCalls.h"
#include "Platform/Defaults/Defaults.h"
#include "Porvalis/Updating/QuitWork.h"
#include "Porvalis/Updating/Relaunch.h"
#include "Porvalis/Updating/SiteSession.h"
#include "Porvalis/Updating/StandardUserDriver.h"

namespace porvalis {
namespace {

// The folder of the application context's defaults, where Porvalis keeps its settings.
std::filesystem::path defaultsFolder() {
    if (const auto context = kestrin::ui::AppContext::current()) return context->defaults().folder();
    return platform::Defaults::standardFolder();
}

kestrin::OwnerConfig configOf(const platform::Bundle& bundle) {
    const auto* dictionary = bundle.info().dictionary();
    return dictionary ? kestrin::OwnerConfig(*dictionary)
                      : kestrin::OwnerConfig(platform::PropertyList::Dictionary{});
}

// The name Porvalis holds on the session bus, which a second launch finds it by.
QString busName(const platform::Bundle& bundle) {
    return QString::fromStdString(bundle.identifier().value_or(build::bundleIdentifier));
}

}  // namespace

Updater::Parts Updater::Parts::live() {
    const auto& bundle = platform::Bundle::main();
    auto scheduler = std::make_shared<kestrin::ui::QtScheduler>();
    // Filled by position, so the entries must keep the order in which Parts declares them. The
    // nullptr is the driver, which makes the constructor build its own. The two bus functions give
    // up and take back the name from busName(), each holding its own copy.
    return {
        bundle,
        scheduler,
        SparkleUpdates::liveEnv(std::make_shared<const platform::HttpSession>(SiteSession::settings(bundle)),
                                Unpacker{bundle.path() / "Contents" / "Helpers"}, scheduler),
        nullptr,
        [] { kestrin::ui::LiveMacCalls::shared().quit(); },
        [id = busName(bundle)] { QDBusConnection::sessionBus().unregisterService(id); },
        [id = busName(bundle)] { return QDBusConnection::sessionBus().registerService(id); },
        std::make_shared<platform::Defaults>(defaultsFolder()),
        &QuitWork::atQuit};
}

Updater::Updater(Parts parts, QObject* parent)
    : QObject(parent),
      bundle_(std::move(parts.bundle)),
      scheduler_(std::move(parts.scheduler)),
      log_(SparkleUpdates::logSubsystem(bundle_), "update") {
    // Leaves controller_ null, which is why the methods below test it before use.
    if (!configOf(bundle_).updatesConfigured()) return;

    // A driver given in Parts is not owned here and must outlive this object; the fallback is
    // owned through ownDriver_.
    driver_ = parts.driver;
    if (!driver_) {
        ownDriver_ = std::make_unique<StandardUserDriver>(bundle_);
        driver_ = ownDriver_.get();
    }
    auto env = parts.makeEnv();
    // The last step holds a QPointer, so a report that comes after this Updater is gone does
    // nothing.
    env.relaunch = Relaunch::make(bundle_.path(), scheduler_, log_,
                                  {std::move(parts.quit), std::move(parts.release), std::move(parts.reclaim),
                                   [self = QPointer<Updater>(this)] {
                                       if (self) self->driver_->showUpdateInstalledNotRelaunched();
                                   }});
    // Without defaults the schedule stays as makeEnv() left it.
    if (parts.defaults)
        env.schedule = platform::SPUUpdater::Env::Schedule{
            [scheduler = scheduler_](std::chrono::milliseconds delay, std::function<void()> work) {
                const auto handle = scheduler->after(delay, std::move(work));
                return std::function<void()>([handle] { handle.cancel(); });
            },
            [scheduler = scheduler_] { return scheduler->now(); }, std::move(parts.defaults),
            std::move(parts.atQuit)};
    controller_ = std::make_unique<platform::SPUStandardUpdaterController>(true, this, *driver_,
                                                                           std::move(env), bundle_);
    // After a failed start the controller is kept, so startProblem() can still give the message.
    if (const auto& error = controller_->startError())
        log_.error("Porvalis' own updates would not start: {}", error->message());

    auto& updater = controller_->updater();
    // Subscribed before the current value is read below, so a change in between is not lost;
    // setCanCheck() ignores a value it already has.
    updater.onCanCheckForUpdatesChange([self = QPointer<Updater>(this)](bool value) {
        if (self) self->setCanCheck(value);
    });
    setCanCheck(updater.canCheckForUpdates());
}

// The controller goes first, so no callback reaches a half-destroyed Updater.
Updater::~Updater() {
    controller_.reset();
}

Updater& Updater::shared() {
    // Made on the first call and not deleted at exit, so static destruction does not tear it down
    // after main() has returned.
    static Updater* const updater = new Updater(Parts::live());
    return *updater;
}

QString Updater::startProblem() const {
    // Empty both after a good start and when updates are not configured.
    const auto& error = controller_ ? controller_->startError() : std::nullopt;
    return error ? QString::fromStdString(error->message()) : QString();
}

void Updater::checkForUpdates() {
    if (controller_) controller_->checkForUpdates();
}

void Updater::checkForUpdateInformation() {
    if (controller_) controller_->updater().checkForUpdateInformation();
}

void Updater::watchNewerVersion(std::function<void(const std::optional<std::string>&)> watcher) {
    // The watcher hears the present value at once, then the new one after each change, for as long
    // as this Updater lives.
    watcher(newerVersion_);
    connect(this, &Updater::newerVersionChanged, this,
            [this, watcher = std::move(watcher)] { watcher(newerVersion_); });
}

void Updater::fillSystemCalls(SystemCalls& calls) {
    calls.checkPorvalisUpdates = [self = QPointer<Updater>(this)] {
        if (self) self->checkForUpdates();
    };
    calls.checkPorvalisUpdateInfo = [self = QPointer<Updater>(this)] {
        if (self) self->checkForUpdateInformation();
    };
}

std::optional<platform::SUAppcastItem> Updater::bestValidUpdateInAppcast(const platform::SUAppcast& appcast,
                                                                         platform::SPUUpdater&) {
    // Shares the choice with the sessions, so the same rules pick the item. A bundle without
    // CFBundleVersion counts as version 0.
    return SparkleUpdates::Session::choose(appcast, bundle_.infoString("CFBundleVersion").value_or("0"))
        .second;
}

// Subscribers hear of the change after the framework's callback has returned.
void Updater::didFindValidUpdate(platform::SPUUpdater&, const platform::SUAppcastItem& item) {
    // The task carries its own copy of the version, as item is just a reference passed to the
    // callback.
    scheduler_->post([self = QPointer<Updater>(this), version = item.displayVersionString] {
        if (self) self->setNewerVersion(version);
    });
}

void Updater::updaterDidNotFindUpdate(platform::SPUUpdater&, const platform::SUError&) {
    scheduler_->post([self = QPointer<Updater>(this)] {
        if (self) self->setNewerVersion(std::nullopt);
    });
}

void Updater::setCanCheck(bool value) {
    if (canCheck_ == value) return;
    canCheck_ = value;
    emit canCheckChanged();
}

void Updater::setNewerVersion(std::optional<std::string> version) {
    // Finding the same version twice emits once. The member is stored before the signal, because
    // the lambda in watchNewerVersion() reads it when the signal arrives.
    if (newerVersion_ == version) return;
    newerVersion_ = std::move(version);
    emit newerVersionChanged();
}

}  // namespace porvalis
