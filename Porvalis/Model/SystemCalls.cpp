/*
 * Fills the record of side effects with closures that reach the workspace, the running processes
 * and the preference files. Opening takes the longest path: the first request for an app goes to
 * the background executor, later ones for the same path join its list of callers, and a last step
 * on the main executor answers them together. Activating also moves to the background, while
 * quitting blocks the thread that calls it.
 */
#include "Porvalis/Model/SystemCalls.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/RunningApplication.h"
#include "Platform/Workspace/Workspace.h"
#include "PorvalisCore/Installed/InstalledScan.h"
#include "PorvalisCore/Removal/AppControl.h"

namespace porvalis {
namespace {

bool isSegmentCharacter(char c) {
    // Ranges are spelled out in ASCII, so the locale has no say in which letters pass.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Marked as possibly unused because its one caller is a Q_ASSERT_X, which builds without
// assertions leave out.
[[maybe_unused]] bool onMainThread() {
    const auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace

bool SystemCalls::isFamilyDomain(std::string_view domain) {
    if (!domain.starts_with(familyPrefix) || domain.size() > 255) return false;
    // Counts the characters of the current segment. In "a..b" the first dot resets it to 0 and the
    // second finds it still 0, so the domain is refused.
    std::size_t segment = 0;
    for (const char c : domain) {
        if (c == '.') {
            if (segment == 0) return false;
            segment = 0;
        } else if (isSegmentCharacter(c)) {
            ++segment;
        } else {
            return false;
        }
    }
    // Refuses a trailing dot, and with it the bare family prefix, which itself ends in one.
    return segment > 0;
}

std::optional<platform::RunningApplication> SystemCalls::runningFrom(const std::string& identifier,
                                                                     const App& app) {
    auto instances = AppControl::instancesFrom(identifier, app);
    if (instances.empty()) return std::nullopt;
    return std::move(instances.front());
}

decltype(SystemCalls::openApp) SystemCalls::openingBy(std::function<void(const App&)> open,
                                                      platform::PlaceReader places,
                                                      std::chrono::steady_clock::duration wait,
                                                      decltype(kestrin::ui::MacCalls::tellWindow) tell,
                                                      platform::Executor background, platform::Executor main,
                                                      std::shared_ptr<const platform::Logger> log) {
    // The callers of each path whose open is under way, each with the answer for the window it was
    // asked in. Main thread.
    using Waiting =
        std::map<App, std::vector<std::pair<kestrin::ui::MacCalls::Done, std::function<void(OpenOutcome)>>>>;
    // Shared by the returned closure, its copies and the work under way. It has no lock, so it
    // must be touched on the main thread alone.
    auto waiting = std::make_shared<Waiting>();
    return [open = std::move(open), places = std::move(places), wait, tell = std::move(tell),
            background = std::move(background), main = std::move(main), log = std::move(log),
            waiting](const App& app, std::function<void(OpenOutcome)> completion) {
        // Made here, on the main thread, so that it knows the window the open was asked in.
        auto answer = tell ? tell(QString::fromStdString(app.string())) : kestrin::ui::MacCalls::Done{};
        auto& callers = (*waiting)[app];
        callers.emplace_back(std::move(answer), std::move(completion));
        // An earlier caller's open is still under way and will answer this one too. The entry
        // stays in the map until that open ends, which is what marks the path as taken.
        if (callers.size() > 1) return;
        background([open, places, wait, main, log, app, waiting] {
            auto outcome = OpenOutcome::failed;
            try {
                // The read gives none when the open has not ended within `wait`, and the outcome
                // then stays failed. The inner closure owns copies of `open` and `app`, so it does
                // not depend on this frame.
                const auto ended = places.read<bool>(
                    platform::ReadKind::launch, app,
                    [open, app] {
                        open(app);
                        return true;
                    },
                    wait);
                if (!ended) log->error("opening {} did not answer", app.string());
                if (ended.value_or(false)) outcome = OpenOutcome::started;
            } catch (const std::system_error& error) {
                log->error("opening {} failed: {}", app.string(), error.what());
                // Only ETXTBSY counts as busy; other system errors stay failed. This handler has
                // to come before the one for std::exception, its base class, which would otherwise
                // catch these errors first.
                if (error.code() == std::errc::text_file_busy) outcome = OpenOutcome::busy;
            } catch (const std::exception& error) {
                log->error("opening {} failed: {}", app.string(), error.what());
            }
            main([outcome, app, waiting] {
                // Taken out of the map before anyone is answered, so a completion that opens the
                // same path again starts a new open instead of joining a list already being worked
                // through.
                auto callers = waiting->extract(app);
                for (const auto& [answer, completion] : callers.mapped()) {
                    // A program still being written is there to open: the caller tells why it did
                    // not start, rather than the window that no program opened it.
                    if (answer && outcome != OpenOutcome::busy) answer(outcome == OpenOutcome::started);
                    // Runs for each caller whatever the outcome, after the window's answer, if
                    // there is one.
                    completion(outcome);
                }
            });
        });
    };
}

SystemCalls SystemCalls::live(kestrin::ui::MacCalls mac, platform::Executor background,
                              platform::Executor main, std::string subsystem) {
    // One logger serves opening, activating and the preference write; the closures share its
    // ownership.
    const auto log = std::make_shared<const platform::Logger>(std::move(subsystem), "install");
    SystemCalls calls;
    // Must come before openApp is made, which takes its tellWindow from here.
    calls.mac = std::move(mac);

    calls.openApp =
        openingBy([](const App& app) { platform::Workspace::open(app); }, platform::PlaceReader::live(),
                  openWait, calls.mac.tellWindow, background, main, log);

    calls.activate = [background, log](const std::string& identifier, const App& app) {
        // Off the main thread: a hung app may keep its bus call waiting.
        background([log, identifier, app] {
            // None means nothing runs from that place, and the call then ends without a log line.
            // Only an instance that is found but does not come forward is noted.
            const auto instance = runningFrom(identifier, app);
            if (instance && !instance->activate())
                log->notice("{} runs from {} (process {}), but could not be brought forward", identifier,
                            instance->bundleURL().string(), instance->processIdentifier());
        });
    };

    calls.isRunning = AppControl::running;
    calls.runningNow = [] { return AppControl::runningNow(); };
    calls.applications = &InstalledScan::workspaceLookup;

    // Waits on the calling thread, so the caller has to move off the main thread first; the
    // assertion checks that only in builds that keep assertions.
    calls.quitApp = [](const std::string& identifier, const App& app) {
        Q_ASSERT_X(!onMainThread(), "SystemCalls::quitApp", "blocks for up to the quit timeout");
        return AppControl::quit(identifier, app, AppControl::quitTimeout);
    };

    // The folder is looked up once, as the record is made, and kept for later writes.
    calls.setAutoUpdate = [folder = platform::Defaults::standardFolder(), log](const std::string& domain,
                                                                               bool on) {
        // The domain becomes a file name, so one that fails the check is dropped before the
        // preferences are touched, without a log line.
        if (!isFamilyDomain(domain)) return;
        try {
            platform::Defaults(folder).set(domain, "SUAutomaticallyUpdate", on);
        } catch (const std::system_error& error) {
            // The caller gets no result, so a failed write shows only in the log and the
            // preference request ends there.
            log->error("writing the automatic-update preference of {} failed: {}", domain, error.what());
        }
    };

    return calls;
}

}  // namespace porvalis
