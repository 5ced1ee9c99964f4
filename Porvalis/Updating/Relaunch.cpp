#include "Porvalis/Updating/Relaunch.h"

#include <atomic>
#include <optional>
#include <system_error>
#include <utility>

#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/Workspace.h"

namespace porvalis::Relaunch {
namespace {

namespace fs = std::filesystem;

// `work`, which reads `app`, through the place layer, off the window's thread. Nobody waits for it: a
// copy that does not answer is never started, and the running one stays. When the layer gives nothing
// before `work` began (the copy is marked as not answering, a read of it hangs, no thread could
// start), `work` never runs and `unread` runs instead, on the main thread; whichever begins first
// rules the other out.
void offWindow(const fs::path& app, const std::shared_ptr<kestrin::ui::Scheduler>& scheduler,
               std::function<void()> work, std::function<void()> unread) {
    auto begun = std::make_shared<std::atomic<bool>>(false);
    platform::PlaceReader::live()
        .start<bool>(platform::ReadKind::unjoined(platform::ReadKind::relaunch), app,
                     [begun, work = std::move(work)] {
                         if (begun->exchange(true)) return false;
                         work();
                         return true;
                     })
        .then(kestrin::ui::Scheduler::executor(scheduler),
              [begun, unread = std::move(unread)](std::optional<bool> ran, std::exception_ptr) {
                  if (!ran && !begun->exchange(true)) unread();
              });
}

}  // namespace

std::function<void(const fs::path& app)> make(fs::path own, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                              std::function<void()> quit, platform::Logger log,
                                              std::function<void()> release, std::function<void()> reclaim) {
    return [own = std::move(own), scheduler = std::move(scheduler), quit = std::move(quit),
            log = std::move(log), release = std::move(release),
            reclaim = std::move(reclaim)](const fs::path& app) {
        offWindow(
            app, scheduler,
            [own, scheduler, quit, log, release, reclaim, app] {
                std::error_code error;
                if (!fs::equivalent(app, own, error)) {
                    log.error("not relaunching {}: it is not this app", app.string());
                    return;
                }
                scheduler->post([scheduler, quit, log, release, reclaim, app] {
                    if (release) release();
                    // What the new copy would have claimed is this one's again when it does not start.
                    const auto stays = [reclaim] {
                        if (reclaim) reclaim();
                    };
                    offWindow(
                        app, scheduler,
                        [scheduler, quit, log, stays, app] {
                            try {
                                // The new copy writes where this one did: a hub started from a terminal
                                // keeps it.
                                const auto opened =
                                    platform::Workspace::open(app, platform::Workspace::Output::inherited);
                                // The quit is on its way before the line that says the copy started.
                                scheduler->post(quit);
                                log.info("relaunched {} as process {}", app.string(),
                                         opened.application.processIdentifier());
                            } catch (const std::system_error& failure) {
                                scheduler->post(stays);
                                log.error("relaunching {} failed: {}", app.string(), failure.what());
                            }
                        },
                        [log, stays, app] {
                            stays();
                            log.error("relaunching {} failed: it could not be read", app.string());
                        });
                });
            },
            [log, app] { log.error("not relaunching {}: it could not be read", app.string()); });
    };
}

}  // namespace porvalis::Relaunch
