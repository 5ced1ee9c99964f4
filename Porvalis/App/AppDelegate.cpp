#include "Porvalis/App/AppDelegate.h"

#include <QPointer>
#include <algorithm>
#include <cstdlib>

#include "KestrinUI/Core/AppContext.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Workspace/PlaceReader.h"
#include "PorvalisCore/Installer/Installer.h"

namespace porvalis {

AppDelegate::AppDelegate(Parts parts, QObject* parent)
    : QObject(parent),
      context_(std::move(parts.context)),
      makeModel_(std::move(parts.makeModel)),
      windows_(std::move(parts.windows)),
      scheduler_(std::move(parts.scheduler)),
      background_(std::move(parts.background)),
      trayAvailable_(parts.trayAvailable),
      launchedAtLogin_(parts.launchedAtLogin),
      makeStatusItem_(std::move(parts.makeStatusItem)),
      quitter_({[this]() -> PorvalisModel& { return model(); }, scheduler_, std::move(parts.ask),
                std::move(parts.leave), std::move(parts.quit)}) {}

AppDelegate::~AppDelegate() = default;

PorvalisModel& AppDelegate::model() {
    if (!model_) model_ = makeModel_(context_);
    return *model_;
}

bool AppDelegate::showsInTray() {
    return trayAvailable_ && model().showInMenuBar();
}

void AppDelegate::notificationResponse(const std::string& action, const std::optional<std::string>& id) {
    if (!id) return;
    auto& model = this->model();
    if (action == updateNowAction) {
        // A running app asks first, in the main window.
        model.update(*id, [this] { presentMainWindow(); });
        return;
    }
    model.setFilter(GridLogic::Filter::updates);
    presentMainWindow();
}

void AppDelegate::becameActive() {
    model().rescan();
}

void AppDelegate::lastWindowClosed() {
    auto& model = this->model();
    if (showsInTray()) return;
    if (model.isBusy()) {
        model.setQuitWhenIdle(true);
        return;
    }
    quitter_.request();
}

void AppDelegate::reopen(const std::string& token) {
    model().setQuitWhenIdle(false);
    presentMainWindow(token);
}

void AppDelegate::launch() {
    auto& model = this->model();
    // The scan reads only the disk: the cards, the bar and the status line tell the copies' state
    // without waiting for a catalog fetch (up to the site session's timeout) or an activation.
    model.rescan();
    connect(&model, &PorvalisModel::showInMenuBarAssigned, this, [this](bool on) {
        if (on) return;
        scheduler_->post([self = QPointer<AppDelegate>(this)] {
            if (self && !self->hasMainWindow()) self->presentMainWindow();
        });
    });
    if (makeStatusItem_ && !statusItem_)
        statusItem_ = makeStatusItem_(model, [this] { presentMainWindow(); });
    scheduler_->after(decisionDelay, [self = QPointer<AppDelegate>(this)] {
        if (self) self->launchDecision();
    });
    // A root or staging place that does not answer (a link into a mount that hangs) holds only a read
    // of the layer's, which nothing joins: the background thread waits at most a bound for each of the
    // sweep's three steps (the root, the places, their folders), and quit none.
    background_([root = model.setup().root, now = scheduler_->now()] {
        Installer::sweepStaging(platform::PlaceReader::live(), root, now, Installer::stagingMaxAge);
    });
}

void AppDelegate::launchDecision() {
    if (launchedAtLogin_ && showsInTray()) {
        windows_.closeMainCapable();
        syncDockIcon();
    } else {
        showMainWindow();
    }
}

void AppDelegate::showMainWindow() {
    if (quitter_.ending()) return;
    if (!windows_.mainVisible()) windows_.openMain();
}

bool AppDelegate::hasMainWindow() const {
    return windows_.hasMain();
}

void AppDelegate::syncDockIcon() {
    auto& model = this->model();
    model.setWindowOpen(hasMainWindow());
    model.applyDockRule();
}

void AppDelegate::presentMainWindow(const std::string& token) {
    if (quitter_.ending()) return;
    auto& model = this->model();
    model.setWindowOpen(true);
    model.applyDockRule();
    // The main window itself, also when the settings window is the one on screen.
    windows_.openMain();
    windows_.activate(token);
}

void AppDelegate::mainWindowShown() {
    auto& model = this->model();
    model.loadCatalog(false, true);
    model.setQuitWhenIdle(false);
}

void AppDelegate::windowBecameKey() {
    auto& model = this->model();
    model.windowBecameKey(scheduler_->now());
}

void AppDelegate::windowsChanged() {
    scheduler_->post([self = QPointer<AppDelegate>(this)] {
        if (self) self->syncDockIcon();
    });
}

bool AppDelegate::takeLaunchedAtLogin(const std::vector<std::string>& arguments) {
    const char* value = std::getenv("KESTRIN_LAUNCHED_AT_LOGIN");
    const bool fromEnvironment = value && std::string_view(value) == "1";
    unsetenv("KESTRIN_LAUNCHED_AT_LOGIN");
    return fromEnvironment || std::find(arguments.begin(), arguments.end(),
                                        platform::Autostart::launchedAtLogin) != arguments.end();
}

}  // namespace porvalis
