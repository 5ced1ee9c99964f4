#include "Porvalis/Model/SystemCalls.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "Platform/Defaults/Defaults.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/RunningApplication.h"
#include "Platform/Workspace/Workspace.h"
#include "PorvalisCore/Removal/AppControl.h"

namespace porvalis {
namespace {

bool isSegmentCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

[[maybe_unused]] bool onMainThread() {
    const auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace

bool SystemCalls::isFamilyDomain(std::string_view domain) {
    if (!domain.starts_with(familyPrefix) || domain.size() > 255) return false;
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
    return segment > 0;
}

std::optional<platform::RunningApplication> SystemCalls::runningFrom(const std::string& identifier,
                                                                     const App& app) {
    const auto wanted = platform::resolvedPath(app);
    for (auto& instance : platform::RunningApplication::withBundleIdentifier(identifier)) {
        if (platform::resolvedPath(instance.bundleURL()) == wanted) return std::move(instance);
    }
    return std::nullopt;
}

SystemCalls SystemCalls::live(kestrin::ui::MacCalls mac, platform::Executor background,
                              platform::Executor main, std::string subsystem) {
    const auto log = std::make_shared<const platform::Logger>(std::move(subsystem), "install");
    SystemCalls calls;
    calls.mac = std::move(mac);

    calls.openApp = [background = std::move(background), main = std::move(main), log](
                        const App& app, std::function<void()> completion) {
        background([main, log, app, completion = std::move(completion)] {
            try {
                platform::Workspace::open(app);
            } catch (const std::exception& error) {
                log->error("opening {} failed: {}", app.string(), error.what());
            }
            main(completion);
        });
    };

    calls.activate = [log](const std::string& identifier, const App& app) {
        // Nothing on this platform lets one program raise another's window: the match is noted
        // and the app is left as it is.
        if (const auto instance = runningFrom(identifier, app)) {
            log->info("{} runs from {} (process {}); bringing it forward is left to the user", identifier,
                      instance->bundleURL().string(), instance->processIdentifier());
        }
    };

    calls.isRunning = AppControl::running;

    calls.quitApp = [](const std::string& identifier, const App& app) {
        Q_ASSERT_X(!onMainThread(), "SystemCalls::quitApp", "blocks for up to the quit timeout");
        return AppControl::quit(identifier, app, AppControl::quitTimeout);
    };

    calls.setAutoUpdate = [folder = platform::xdgConfigHome() / platform::Defaults::folderName, log](
                              const std::string& domain, bool on) {
        if (!isFamilyDomain(domain)) return;
        try {
            platform::Defaults(folder).set(domain, "SUAutomaticallyUpdate", on);
        } catch (const std::system_error& error) {
            log->error("writing the automatic-update preference of {} failed: {}", domain, error.what());
        }
    };

    return calls;
}

}  // namespace porvalis
