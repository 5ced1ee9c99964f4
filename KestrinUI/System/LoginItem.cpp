#include "KestrinUI/System/LoginItem.h"

#include <QUrl>
#include <system_error>

#include "KestrinUI/System/DesktopPrograms.h"
#include "KestrinUI/System/TestHostGuard.h"
#include "Platform/Bundle/AppBundle.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Log/Logger.h"

namespace kestrin::ui::LoginItem {
namespace {

namespace fs = std::filesystem;

struct App {
    std::string id;
    std::string name;
    fs::path executable;
};

// The main application as its login item starts it: the bundle's executable, or outside a bundle
// the running executable.
App mainApp() {
    const auto& bundle = platform::Bundle::main();
    const auto id = bundle.identifier().value_or("");
    auto executable =
        platform::AppBundle::executable(bundle).value_or(platform::runningExecutable().value_or(fs::path()));
    return {id, platform::AppBundle::displayName(bundle), std::move(executable)};
}

App helper(const std::string& bundleId) {
    const auto folder = platform::Bundle::main().path() / "Contents" / "Library" / "LoginItems";
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto bundle = platform::Bundle::open(it->path());
        if (!bundle || bundle->identifier() != bundleId) continue;
        if (const auto executable = platform::AppBundle::executable(*bundle)) {
            return {bundleId, platform::AppBundle::displayName(*bundle), *executable};
        }
    }
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                            "no login item helper " + bundleId);
}

}  // namespace

Status status() {
    const auto app = mainApp();
    return !app.id.empty() && platform::Autostart::starts(app.id, app.executable) ? Status::on : Status::off;
}

void refresh() {
    const auto app = mainApp();
    if (app.id.empty()) return;
    try {
        platform::Autostart::refresh(app.id, app.name, app.executable);
    } catch (const std::system_error& error) {
        // The entry starts something else or nothing, and the settings show the switch off.
        platform::Logger(app.id, "LoginItem").error("open at login not brought up to date: {}", error.what());
    }
}

void set(bool on, bool testHost) {
    guardTestHost(testHost, on ? "open at login on" : "open at login off");
    const auto app = mainApp();
    if (on) {
        platform::Autostart::enable(app.id, app.name, app.executable);
    } else {
        platform::Autostart::disable(app.id);
    }
}

void openSettings() {
    const bool kde = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':').contains("KDE");
    if (kde && DesktopPrograms::start("systemsettings", {"kcm_autostart"})) return;
    if (DesktopPrograms::start("gnome-tweaks", {})) return;
    const auto folder = platform::Autostart::folder();
    std::error_code error;
    fs::create_directories(folder, error);
    DesktopPrograms::reveal({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
}

bool helperIsOn(const std::string& bundleId) {
    try {
        return platform::Autostart::isOn(bundleId);
    } catch (const std::system_error&) {
        return false;  // an identifier that names no entry file
    }
}

void setHelper(const std::string& bundleId, bool on, bool testHost) {
    guardTestHost(testHost, on ? "a helper's login item on" : "a helper's login item off");
    if (on) {
        const auto app = helper(bundleId);
        platform::Autostart::enable(app.id, app.name, app.executable);
    } else {
        platform::Autostart::disable(bundleId);
    }
}

}  // namespace kestrin::ui::LoginItem
