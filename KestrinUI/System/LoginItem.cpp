#include "KestrinUI/System/LoginItem.h"

#include <QUrl>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/System/DesktopPrograms.h"
#include "KestrinUI/System/TestHostGuard.h"
#include "Platform/Bundle/AppBundle.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/Autostart.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"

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

// `work`, which looks at this copy, as a read of it (platform::PlaceReader): the copy may lie in a mount
// that hangs, and the settings and the launch ask on the window's thread, which never reads a place,
// so the read is asked on a thread of its own and waited for the reader's bound at most. None when
// the copy does not answer.
template <typename Result>
std::optional<Result> looked(std::string_view kind, const App& app, std::function<Result()> work) {
    return std::async(std::launch::async,
                      [kind = std::string(kind), executable = app.executable, work = std::move(work)] {
                          return platform::PlaceReader::live().read<Result>(kind, executable, work);
                      })
        .get();
}

}  // namespace

State state() {
    const auto app = mainApp();
    if (app.id.empty()) return {};
    if (auto answered = looked<State>(platform::ReadKind::loginItemState, app,
                                      [app] { return state(app.id, app.executable); }))
        return *answered;
    // The entry itself lies in the user's own settings, which answer.
    return {platform::Autostart::startedProgram(app.id) ? Status::on : Status::off,
            kestrin::Copy::Settings::loginUnanswered(platform::Bundle::main().path().parent_path().string())};
}

State state(const std::string& id, const std::filesystem::path& executable) {
    namespace Autostart = platform::Autostart;
    State state;
    std::vector<std::string> notes;
    const auto started = Autostart::startedProgram(id);
    std::error_code error;
    const bool startsThisCopy = started && fs::equivalent(*started, executable, error);
    if (started) state.status = Status::on;
    if (started && !startsThisCopy)
        notes.push_back(kestrin::Copy::Settings::loginOpensOther(started->string()));
    if (!startsThisCopy) {
        if (const auto changeable = Autostart::othersCanChangeCopy(executable))
            notes.push_back(kestrin::Copy::Settings::loginCopyUnsafe(changeable->string()));
    }
    if (!Autostart::linkReadsAlike(id, executable))
        notes.push_back(kestrin::Copy::Settings::loginLinkRefused(Autostart::link(id, executable).string()));
    for (const auto& note : notes) state.note += (state.note.empty() ? "" : " ") + note;
    return state;
}

void refresh() {
    const auto app = mainApp();
    if (app.id.empty()) return;
    const platform::Logger log(app.id, "LoginItem");
    try {
        const auto refreshed = looked<std::optional<fs::path>>(
            platform::ReadKind::loginItemRefresh, app,
            [app] { return platform::Autostart::refresh(app.id, app.name, app.executable); });
        if (!refreshed) {
            log.error("open at login not brought up to date: {} does not answer", app.executable.string());
        } else if (const auto& changeable = *refreshed) {
            log.error("open at login left as it was, not pointed at {}: other users can change {}",
                      app.executable.string(), changeable->string());
        }
    } catch (const std::system_error& error) {
        // The entry keeps starting what it started; the settings say why.
        log.error("open at login not brought up to date: {}", error.what());
    }
}

void set(bool on, bool testHost) {
    guardTestHost(testHost, on ? "open at login on" : "open at login off");
    const auto app = mainApp();
    set(app.id, app.name, app.executable, on);
}

void set(const std::string& id, const std::string& name, const std::filesystem::path& executable, bool on) {
    if (!on) {
        platform::Autostart::disable(id);
        return;
    }
    // The copy is read as its look reads it, so the switch turned on the window's thread waits for a
    // copy that does not answer no longer than the look does.
    const auto changeable = looked<std::optional<fs::path>>(
        platform::ReadKind::loginItemCopy, App{id, name, executable},
        [executable] { return platform::Autostart::othersCanChangeCopy(executable); });
    if (!changeable) {
        throw std::system_error(
            std::make_error_code(std::errc::timed_out),
            "cannot open " + executable.string() + " at login: " + executable.string() + " does not answer");
    }
    if (*changeable) {
        throw CopyOthersCanChange(std::make_error_code(std::errc::operation_not_permitted),
                                  "cannot open " + executable.string() +
                                      " at login: other users can change " + (*changeable)->string());
    }
    platform::Autostart::enable(id, name, executable);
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
        set(app.id, app.name, app.executable, true);
    } else {
        platform::Autostart::disable(bundleId);
    }
}

}  // namespace kestrin::ui::LoginItem
