/*
 * Turns opening at login on and off for the application and its helpers, and tells the settings
 * how the entry stands. Reading the application's copy may hang, so state, refresh and switching
 * on pass that read through looked and carry on in a callback. Helpers take a direct path:
 * setHelper reads and writes on the calling thread and throws its failures. Nothing is cached
 * here, so each call goes by the autostart entry as it finds it.
 */
#include "KestrinUI/System/LoginItem.h"

#include <QUrl>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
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

// What an entry is made from. The identifier is empty when the bundle has none, which state and
// refresh take as having no entry.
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

// Helpers are matched by the identifier their bundle carries, not by file name. A match without an
// executable is passed over and the search goes on.
App helper(const std::string& bundleId) {
    const auto folder = platform::Bundle::main().path() / "Contents" / "Library" / "LoginItems";
    std::error_code error;
    // A folder that is absent or unreadable sets error and ends the loop, so it is reported below
    // like a helper that is not there.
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
// that hangs, and the settings and the launch ask on the window's thread, which never waits on a place,
// so the layer tells `answer` through `onMain` what the read gave once it ends or passes its bound: none
// when the copy did not answer, or what `work` threw.
template <typename Result>
void looked(std::string_view kind, const App& app, std::function<Result()> work, platform::Executor onMain,
            std::function<void(std::optional<Result>, std::exception_ptr)> answer) {
    platform::PlaceReader::live()
        .start<Result>(kind, app.executable, std::move(work))
        .then(std::move(onMain), std::move(answer));
}

// The entry turned on for the copy that `changeable` tells of (none: it did not answer), or why not.
std::exception_ptr turnOn(const std::string& id, const std::string& name, const fs::path& executable,
                          const std::optional<std::optional<fs::path>>& changeable) {
    // Refusals are thrown and caught here so that they leave as an exception_ptr, just as a
    // failure of enable does. The pointer keeps the exact type, so a caller can still tell
    // CopyOthersCanChange apart.
    try {
        // The outer optional is empty when the copy did not answer. The inner one holds the path
        // others can change, or nothing when there is none, and only then is the entry written.
        if (!changeable) {
            throw std::system_error(std::make_error_code(std::errc::timed_out),
                                    "cannot open " + executable.string() +
                                        " at login: " + executable.string() + " does not answer");
        }
        if (*changeable) {
            throw CopyOthersCanChange(std::make_error_code(std::errc::operation_not_permitted),
                                      "cannot open " + executable.string() +
                                          " at login: other users can change " + (*changeable)->string());
        }
        platform::Autostart::enable(id, name, executable);
    } catch (const std::system_error&) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace

void state(platform::Executor onMain, std::function<void(State)> answer) {
    const auto app = mainApp();
    // Without an identifier the answer is off with no note, still sent through onMain so that it
    // arrives the same way as the others.
    if (app.id.empty()) {
        onMain([answer] { answer({}); });
        return;
    }
    looked<State>(
        platform::ReadKind::loginItemState, app, [app] { return state(app.id, app.executable); }, onMain,
        [app, answer](const std::optional<State>& answered, std::exception_ptr) {
            if (answered) return answer(*answered);
            // The entry itself lies in the user's own settings, which answer.
            answer({platform::Autostart::startedProgram(app.id) ? Status::on : Status::off,
                    kestrin::Copy::Settings::loginUnanswered(
                        platform::Bundle::main().path().parent_path().string())});
        });
}

State state(const std::string& id, const std::filesystem::path& executable) {
    namespace Autostart = platform::Autostart;
    State state;
    std::vector<std::string> notes;
    const auto started = Autostart::startedProgram(id);
    std::error_code error;
    // equivalent compares the files, not the spelling of the paths, so a symbolic link to this
    // executable counts as this copy. On an error, such as a program that no longer exists, it
    // gives false and the entry counts as opening another.
    const bool startsThisCopy = started && fs::equivalent(*started, executable, error);
    if (started) state.status = Status::on;
    if (started && !startsThisCopy)
        notes.push_back(kestrin::Copy::Settings::loginOpensOther(started->string()));
    // Whether others can change the copy is worth a note only while the entry does not start it,
    // as that is what keeps the switch from pointing the entry here.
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
    // Autostart::refresh does its work inside the read, so the callback only logs and needs no
    // main-thread executor.
    looked<std::optional<fs::path>>(
        platform::ReadKind::loginItemRefresh, app,
        [app] { return platform::Autostart::refresh(app.id, app.name, app.executable); },
        platform::inlineExecutor(),
        [app](const std::optional<std::optional<fs::path>>& refreshed, std::exception_ptr failure) {
            const platform::Logger log(app.id, "LoginItem");
            // The failure is asked first, as a read that threw has no result either and would
            // otherwise be logged as not answering.
            if (failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    // The entry keeps starting what it started; the settings say why.
                    log.error("open at login not brought up to date: {}", error.what());
                }
            } else if (!refreshed) {
                log.error("open at login not brought up to date: {} does not answer",
                          app.executable.string());
            } else if (const auto& changeable = *refreshed) {
                log.error("open at login left as it was, not pointed at {}: other users can change {}",
                          app.executable.string(), changeable->string());
            }
        });
}

void set(bool on, platform::Executor onMain, Done done, bool testHost) {
    guardTestHost(testHost, on ? "open at login on" : "open at login off");
    const auto app = mainApp();
    set(app.id, app.name, app.executable, on, std::move(onMain), std::move(done));
}

void set(const std::string& id, const std::string& name, const std::filesystem::path& executable, bool on,
         platform::Executor onMain, Done done) {
    // Switching off needs only the identifier, so it skips the read and works even when the copy
    // does not answer. done still hears through onMain, as it does when switching on.
    if (!on) {
        std::exception_ptr failure;
        try {
            platform::Autostart::disable(id);
        } catch (const std::system_error&) {
            failure = std::current_exception();
        }
        onMain([done, failure] { done(failure); });
        return;
    }
    // The copy is read as its look reads it, so the switch waits for a copy that does not answer no
    // longer than the look does.
    looked<std::optional<fs::path>>(
        platform::ReadKind::loginItemCopy, App{id, name, executable},
        [executable] { return platform::Autostart::othersCanChangeCopy(executable); }, onMain,
        [id, name, executable, done](const std::optional<std::optional<fs::path>>& changeable,
                                     std::exception_ptr failure) {
            // This runs through onMain, so the entry is written there. A failure of the read goes
            // first, since turnOn would take its empty result for a copy that did not answer.
            done(failure ? failure : turnOn(id, name, executable, changeable));
        });
}

void openSettings() {
    const bool kde = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':').contains("KDE");
    // start gives false for a program that is not installed, so the choices are tried in turn:
    // KDE's module, gnome-tweaks on any desktop, then the folder.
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
        // The copy has just been read here, so in_place fills the outer optional: an empty inner
        // value means nobody else can change the copy, and turnOn's timed-out case cannot arise.
        if (const auto failure =
                turnOn(app.id, app.name, app.executable,
                       std::optional<std::optional<fs::path>>(
                           std::in_place, platform::Autostart::othersCanChangeCopy(app.executable))))
            std::rethrow_exception(failure);
    } else {
        // Removal goes by identifier alone, so a helper no longer in the bundle can still be
        // switched off.
        platform::Autostart::disable(bundleId);
    }
}

}  // namespace kestrin::ui::LoginItem
