#include "Porvalis/Updating/Relaunch.h"

#include <system_error>
#include <utility>

#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/Workspace.h"

namespace porvalis::Relaunch {
namespace {

namespace fs = std::filesystem;

// `work`, which reads `app`, through the place layer, off the window's thread. Nobody waits for it: a
// copy that does not answer is never started, and the running one stays.
void offWindow(const fs::path& app, std::function<void()> work) {
    platform::PlaceReader::live().start<bool>(platform::ReadKind::unjoined(platform::ReadKind::relaunch), app,
                                              [work = std::move(work)] {
                                                  work();
                                                  return true;
                                              });
}

}  // namespace

std::function<void(const fs::path& app)> make(fs::path own, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                              std::function<void()> quit, platform::Logger log,
                                              std::function<void()> release) {
    return [own = std::move(own), scheduler = std::move(scheduler), quit = std::move(quit),
            log = std::move(log), release = std::move(release)](const fs::path& app) {
        offWindow(app, [own, scheduler, quit, log, release, app] {
            std::error_code error;
            if (!fs::equivalent(app, own, error)) {
                log.error("not relaunching {}: it is not this app", app.string());
                return;
            }
            scheduler->post([scheduler, quit, log, release, app] {
                if (release) release();
                offWindow(app, [scheduler, quit, log, app] {
                    try {
                        // The new copy writes where this one did: a hub started from a terminal keeps it.
                        const auto opened =
                            platform::Workspace::open(app, platform::Workspace::Output::inherited);
                        // The quit is on its way before the line that says the copy started.
                        scheduler->post(quit);
                        log.info("relaunched {} as process {}", app.string(),
                                 opened.application.processIdentifier());
                    } catch (const std::system_error& failure) {
                        log.error("relaunching {} failed: {}", app.string(), failure.what());
                    }
                });
            });
        });
    };
}

}  // namespace porvalis::Relaunch
