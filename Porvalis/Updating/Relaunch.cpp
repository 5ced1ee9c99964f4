#include "Porvalis/Updating/Relaunch.h"

#include <system_error>
#include <utility>

#include "Platform/Workspace/Workspace.h"

namespace porvalis::Relaunch {

std::function<void(const std::filesystem::path& app)> make(std::filesystem::path own,
                                                           std::function<void()> quit, platform::Logger log,
                                                           std::function<void()> release) {
    return [own = std::move(own), quit = std::move(quit), log = std::move(log),
            release = std::move(release)](const std::filesystem::path& app) {
        std::error_code error;
        if (!std::filesystem::equivalent(app, own, error)) {
            log.error("not relaunching {}: it is not this app", app.string());
            return;
        }
        if (release) release();
        try {
            // The new copy writes where this one did: a hub started from a terminal keeps it.
            const auto opened = platform::Workspace::open(app, platform::Workspace::Output::inherited);
            log.info("relaunched {} as process {}", app.string(), opened.application.processIdentifier());
        } catch (const std::system_error& failure) {
            log.error("relaunching {} failed: {}", app.string(), failure.what());
            return;
        }
        quit();
    };
}

}  // namespace porvalis::Relaunch
