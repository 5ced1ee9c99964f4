#include "Porvalis/Updating/Relaunch.h"

#include <sys/types.h>

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/Workspace.h"

namespace porvalis::Relaunch {
namespace {

namespace fs = std::filesystem;

// One relaunch, shared by its two reads' answers.
struct Attempt {
    fs::path app;
    fs::path own;
    std::shared_ptr<kestrin::ui::Scheduler> scheduler;
    platform::Logger log;
    Steps steps;
    platform::PlaceReader reader;
};

// Why a read gave nothing: what its work threw, else that it had no answer.
std::string why(const std::exception_ptr& failure) {
    if (!failure)
        return "it did not answer in time, does not answer now (it or a folder above it), or no thread "
               "could read it";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "a failure of no known kind";
    }
}

// The end without a new copy: said, what release gave up taken back, and the user told.
void stay(const Attempt& attempt, bool released, const std::string& reason) {
    attempt.log.error("not relaunching {}: {}; this copy goes on, and asks to be opened again by hand",
                      attempt.app.string(), reason);
    if (released && !(attempt.steps.reclaim && attempt.steps.reclaim()))
        attempt.log.error("could not take back the bus name: a hub started now opens beside this one");
    if (attempt.steps.stayed) attempt.steps.stayed();
}

// Gives up the bus name and starts the new copy; quits once it runs, else stays. A start that ends
// only after its bound finds the name taken back: the new copy then brings this one forward and ends,
// as any second launch does.
void start(const std::shared_ptr<const Attempt>& attempt) {
    if (attempt->steps.release) attempt->steps.release();
    attempt->reader
        .start<pid_t>(
            platform::ReadKind::unjoined(platform::ReadKind::relaunch), attempt->app,
            [app = attempt->app] {
                // The new copy writes where this one did: a hub started from a terminal keeps it.
                return platform::Workspace::open(app, platform::Workspace::Output::inherited)
                    .application.processIdentifier();
            },
            startWait)
        .then(kestrin::ui::Scheduler::executor(attempt->scheduler),
              [attempt](std::optional<pid_t> started, std::exception_ptr failure) {
                  if (!started) return stay(*attempt, true, "its start failed: " + why(failure));
                  // The quit is on its way before the line that says the copy started.
                  if (attempt->steps.quit) attempt->steps.quit();
                  attempt->log.info("relaunched {} as process {}", attempt->app.string(), *started);
              });
}

}  // namespace

std::function<void(const fs::path& app)> make(fs::path own, std::shared_ptr<kestrin::ui::Scheduler> scheduler,
                                              platform::Logger log, Steps steps,
                                              const platform::PlaceReader& reader) {
    return [own = std::move(own), scheduler = std::move(scheduler), log = std::move(log),
            steps = std::move(steps), reader](const fs::path& app) {
        const auto attempt =
            std::make_shared<const Attempt>(Attempt{app, own, scheduler, log, steps, reader});
        reader
            .start<bool>(platform::ReadKind::unjoined(platform::ReadKind::relaunch), app,
                         [app, own] {
                             std::error_code error;
                             return fs::equivalent(app, own, error);
                         })
            .then(kestrin::ui::Scheduler::executor(scheduler),
                  [attempt](std::optional<bool> same, std::exception_ptr failure) {
                      if (!same) return stay(*attempt, false, "reading it failed: " + why(failure));
                      if (!*same) return stay(*attempt, false, "it is not this app");
                      start(attempt);
                  });
    };
}

}  // namespace porvalis::Relaunch
