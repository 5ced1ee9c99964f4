#pragma once
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KestrinUI/Core/Scheduler.h"
#include "Platform/Executors/Executor.h"
#include "Porvalis/App/QuitController.h"
#include "Porvalis/App/WindowList.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace kestrin::ui {
class AppContext;
}

namespace porvalis {

// The application's one delegate: owns the context and the model, decides whether a launch ends
// with the main window on screen or in the tray only, and keeps the taskbar entry in step with
// the windows and the tray setting. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    using MakeModel =
        std::function<std::unique_ptr<PorvalisModel>(const std::shared_ptr<kestrin::ui::AppContext>&)>;
    // Makes the status item (a StatusController) over the model; `openWindow` brings up the main
    // window.
    using MakeStatusItem =
        std::function<std::unique_ptr<QObject>(PorvalisModel& model, std::function<void()> openWindow)>;

    struct Parts {
        std::shared_ptr<kestrin::ui::AppContext> context;
        // Makes the model on first use.
        MakeModel makeModel;
        WindowList windows;
        std::shared_ptr<kestrin::ui::Scheduler> scheduler;
        // Runs the staging sweep off the main thread.
        platform::Executor background;
        // A tray exists to show the status item in; without one showInMenuBar reads as off.
        bool trayAvailable = true;
        // Made once, when launching has finished; none: no status item.
        MakeStatusItem makeStatusItem;
        bool launchedAtLogin = false;
        // The quit question, the windows' leaving and the end of the program (QuitController::Parts).
        decltype(QuitController::Parts::ask) ask;
        std::function<void()> leave;
        std::function<void()> quit;
    };

    explicit AppDelegate(Parts parts, QObject* parent = nullptr);

    // The application's parts: the former identifier's files moved over, the context, the
    // formatting locale, the live model, the thread pool and the login flag taken.
    // What the application's desktop services give the live model.
    struct Hooks {
        // The family calls' quit: the delegate's quitter, reached once it exists.
        std::function<void()> requestQuit;
        decltype(SystemCalls::notifyUpdate) notifyUpdate;
        decltype(SystemCalls::withdrawUpdate) withdrawUpdate;
        decltype(SystemCalls::takeDownEarlierUpdates) takeDownEarlierUpdates;
        decltype(SystemCalls::showInDock) showInDock;
        decltype(PorvalisModel::Runtime::setBadge) setBadge;
    };

    static Parts live(WindowList windows, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                      bool trayAvailable, Hooks hooks);
    // The live model: the live set-up, update sessions, system calls and runtime.
    static std::unique_ptr<PorvalisModel> liveModel(const std::shared_ptr<kestrin::ui::AppContext>& context,
                                                    std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                                    Hooks hooks);
    ~AppDelegate() override;

    const std::shared_ptr<kestrin::ui::AppContext>& context() const { return context_; }
    // Made on first use and kept.
    PorvalisModel& model();
    bool launchedAtLogin() const { return launchedAtLogin_; }
    // The tray setting as the delegate reads it: off when there is no tray.
    bool showsInTray();

    // The user answered an update-ready notification: its "Update" action updates the app (the
    // window comes forward only to confirm), a click on it shows the window's updates.
    void notificationResponse(const std::string& action, const std::optional<std::string>& id);

    static constexpr const char* updateCategory = "porvalis.update";
    static constexpr const char* updateNowAction = "porvalis.update.now";

    // Porvalis became the active application: the installed copies are scanned again, as the user
    // may have moved or removed apps while working elsewhere.
    void becameActive();

    // Every quit goes through it.
    QuitController& quitter() { return quitter_; }
    // The last main-capable window closed: stays with the tray item, waits for running work to
    // end, else quits.
    void lastWindowClosed();
    // Porvalis was started again or activated by the desktop: withdraws a waiting quit and brings the
    // main window forward with the focus, made anew when it is closed, whatever else is on screen.
    // `token` is the desktop's startup id or activation token for the request (WindowList::activate).
    void reopen(const std::string& token = {});

    // Launch steps after the event loop is ready: the model, the first scan of the installed
    // copies, the self-updater, the tray setting's watcher, the status item, the launch decision
    // 0.5 s later and the staging sweep.
    void launch();
    // After a login launch with the tray item shown, closes the windows; else shows the main one.
    void launchDecision();

    // Opens the main window when no main-capable window is visible. Neither this nor
    // presentMainWindow() shows a window once the quit is decided.
    void showMainWindow();
    bool hasMainWindow() const;
    // The taskbar rule: shown with a main window, else exactly when there is no tray item.
    void syncDockIcon();
    // Brings the main window forward with the focus and the taskbar entry shown, made anew when it
    // is closed, whatever else is on screen; `token` as for reopen().
    void presentMainWindow(const std::string& token = {});

    // The main window was shown with fresh content: loads the catalog and withdraws a waiting quit.
    // Only this and reopening withdraw it: showing the settings window leaves it waiting.
    void mainWindowShown();
    // A window of the program got the focus.
    void windowBecameKey();
    // A window was closed or got the focus: the taskbar rule in a later turn.
    void windowsChanged();

    // The delay of the launch decision.
    static constexpr std::chrono::milliseconds decisionDelay{500};

    // Whether the login entry started the program: `arguments` hold its argument, or, as entries
    // written by earlier versions set, KESTRIN_LAUNCHED_AT_LOGIN is "1". The variable is removed,
    // so programs started later do not inherit it.
    static bool takeLaunchedAtLogin(const std::vector<std::string>& arguments);

private:
    std::shared_ptr<kestrin::ui::AppContext> context_;
    MakeModel makeModel_;
    WindowList windows_;
    std::shared_ptr<kestrin::ui::Scheduler> scheduler_;
    platform::Executor background_;
    bool trayAvailable_;
    bool launchedAtLogin_;
    std::unique_ptr<PorvalisModel> model_;
    MakeStatusItem makeStatusItem_;
    // After the model, so that it goes first.
    std::unique_ptr<QObject> statusItem_;
    QuitController quitter_;
    bool watchSkipped_ = false;
};

}  // namespace porvalis
