/*
 * Puts together what the application delegate runs on in the real program. live() prepares the
 * process and returns the delegate's parts, among them a factory for the model, so no model exists
 * until that factory is called. The factory leads to liveModel(), which gathers the network
 * settings, system calls, update sessions and runtime callbacks and moves them into one new model.
 * The hooks given to live() travel through the factory to the model, and both functions draw on
 * the same scheduler and the same small thread pool.
 */
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>

#include "KestrinKit/Colors/AccentPair.h"
#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/DoingPieces/Announce.h"
#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/Services/OpenNotices.h"
#include "KestrinUI/System/LoginItem.h"
#include "KestrinUI/System/MacCalls.h"
#include "Platform/Bundle/Bundle.h"
#include "Porvalis/App/AppDelegate.h"
#include "Porvalis/App/FormattingLocale.h"
#include "Porvalis/Shots/ShotImages.h"
#include "Porvalis/Shots/Shots.h"
#include "Porvalis/Updating/SiteSession.h"
#include "Porvalis/Updating/SparkleUpdates.h"
#include "Porvalis/Updating/Updater.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Migration/RenameMigration.h"

namespace porvalis {
namespace {

// Opening and quitting apps (a quit may wait 10 s) and the staging sweep, on threads apart from the
// model's own and from Qt's global pool, which decodes images.
platform::Executor appCalls() {
    // Static, so every executor made here feeds the same pool and the limit of four counts for the
    // delegate's background work, the system calls and the update sessions together. A fifth piece
    // of work queues: with four quits each waiting 10 s, it may start only 10 s later.
    static QThreadPool* const threads = [] {
        auto* made = new QThreadPool;  // lives as long as the process: a quit may end after main
        made->setMaxThreadCount(4);
        return made;
    }();
    return [](std::function<void()> work) { threads->start(std::move(work)); };
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    for (const auto& language : QLocale::system().uiLanguages()) languages.push_back(language.toStdString());
    return languages;
}

// Needs the QCoreApplication object to exist, as Qt has no arguments to give before that; live()
// therefore runs after it is made.
std::vector<std::string> launchArguments() {
    std::vector<std::string> arguments;
    for (const auto& argument : QCoreApplication::arguments()) arguments.push_back(argument.toStdString());
    return arguments;
}

}  // namespace

AppDelegate::Parts AppDelegate::live(WindowList windows, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                     bool trayAvailable, Hooks hooks) {
    const auto& bundle = platform::Bundle::main();
    const auto identifier = bundle.identifier();
    // Comes before the context is made for the same identifier, so that the context meets the
    // files already moved over.
    RenameMigration::live().run(identifier.value_or(""));
    // Open at login starts the copy that last launched from folders no other user can change,
    // wherever it has moved since.
    kestrin::ui::LoginItem::refresh();

    auto context = kestrin::ui::AppContext::make(identifier.value_or(build::bundleIdentifier),
                                                 kestrin::AccentPair::pearl(), kestrin::OwnerConfig(),
                                                 launchArguments(), false);
    FormattingLocale::apply(
        FormattingLocale::make(icu::Locale::getDefault(), preferredLanguages(),
                               FormattingLocale::localizations(bundle.path() / "Contents" / "Resources")));

    // The model is made by the delegate, which outlives it.
    auto makeModel = [scheduler,
                      hooks = std::move(hooks)](const std::shared_ptr<kestrin::ui::AppContext>& context) {
        // The closure is not mutable, so the hooks are copied here and liveModel() moves from its
        // own copy; the captured ones stay whole.
        return liveModel(context, scheduler, hooks);
    };
    // Blocks in the box's own event loop until a button is chosen, and returns true only for the
    // stop button. Escape counts as keeping on, since the box has exactly one button with the
    // reject role.
    auto ask = [](const QString& title, const QString& message, const QString& stop, const QString& keep,
                  const std::function<void(QuitController::Retell)>& follow) {
        QMessageBox box;
        box.setText(title);
        box.setInformativeText(message);
        auto* first = box.addButton(stop, QMessageBox::AcceptRole);
        box.addButton(keep, QMessageBox::RejectRole);
        box.setDefaultButton(first);
        // Handed over before exec(), which does not return while the question stands. A text
        // replaces the one shown; no text presses the stop button, so ask returns true as if the
        // user had chosen it. The callback refers to the local box and must not be called once ask
        // has returned.
        follow([&box, first](const std::optional<QString>& retold) {
            if (retold) {
                box.setInformativeText(*retold);
            } else {
                first->click();
            }
        });
        box.activateWindow();
        box.exec();
        return box.clickedButton() == static_cast<QAbstractButton*>(first);
    };
    // Taking the login flag also removes its environment variable, so later code reads the flag
    // from these parts instead of taking it again.
    return {.context = std::move(context),
            .makeModel = std::move(makeModel),
            .windows = std::move(windows),
            .scheduler = std::move(scheduler),
            .background = appCalls(),
            .trayAvailable = trayAvailable,
            .makeStatusItem = {},
            .launchedAtLogin = takeLaunchedAtLogin(launchArguments()),
            .ask = std::move(ask),
            .leave = {},
            .quit = [] { QCoreApplication::quit(); }};
}

std::unique_ptr<PorvalisModel> AppDelegate::liveModel(const std::shared_ptr<kestrin::ui::AppContext>& context,
                                                      std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                                      Hooks hooks) {
    const auto& bundle = platform::Bundle::main();
    const auto site = SiteSession::settings(bundle);
    Net::session().configure(site);

    auto setup = PorvalisModel::Setup::live(*context);
    const auto subsystem = SparkleUpdates::logSubsystem(bundle);
    auto& updater = Updater::shared();
    // A copy, so the quit set on it does not alter the shared calls.
    auto mac = kestrin::ui::LiveMacCalls::shared();
    mac.quit = std::move(hooks.requestQuit);
    auto system =
        SystemCalls::live(std::move(mac), appCalls(), kestrin::ui::Scheduler::executor(scheduler), subsystem);
    updater.fillSystemCalls(system);
    // Set after the updater has filled in its calls, so a hook wins where both set the same field,
    // even when the hook is empty.
    system.notifyUpdate = std::move(hooks.notifyUpdate);
    system.withdrawUpdate = std::move(hooks.withdrawUpdate);
    system.takeDownEarlierUpdates = std::move(hooks.takeDownEarlierUpdates);
    system.showInDock = std::move(hooks.showInDock);
    system.refuseOpen = [](const std::string& text, std::vector<SystemCalls::Offer> offers) {
        std::vector<kestrin::ui::OpenNotices::Offer> shown;
        for (auto& offer : offers)
            shown.push_back({QString::fromStdString(offer.title), std::move(offer.run)});
        kestrin::ui::OpenNotices::tellRefused(QString::fromStdString(text), std::move(shown));
    };

    // Stands after the last change to system and before setup and system are moved into the model,
    // since it reads both.
    auto updates = std::make_shared<SparkleUpdates>(
        SparkleUpdates::liveEnv(std::make_shared<const platform::HttpSession>(site), Unpacker{setup.helpers},
                                scheduler),
        scheduler, appCalls(), system, subsystem);

    PorvalisModel::Runtime runtime;
    runtime.scheduler = scheduler;
    runtime.setBadge = std::move(hooks.setBadge);
    runtime.announce = [](const QString& text) { kestrin::ui::Announce::say(text); };
    runtime.watchNewerVersion = [](std::function<void(const std::optional<std::string>&)> watcher) {
        Updater::shared().watchNewerVersion(std::move(watcher));
    };
    // Screenshots download only while the desktop's network service reports an unmetered network.
    Shots::startMonitor();
    // The function itself is passed, not its result, so each question to the gate gets a fresh
    // verdict.
    runtime.shotsGate = &Shots::verdict;
    runtime.indexShots = [](std::shared_ptr<const ShotStore> store, std::vector<PorvalisCatalog::Row> rows,
                            std::function<void()> done) {
        Shots::ShotImages::instance().reindex(std::move(store), std::move(rows), std::move(done));
    };
    return std::make_unique<PorvalisModel>(context, std::move(setup), std::move(updates), std::move(system),
                                           std::move(runtime));
}

}  // namespace porvalis
