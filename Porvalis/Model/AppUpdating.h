#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "Porvalis/Model/ProbeResult.h"
#include "Porvalis/Model/UpdateOutcome.h"
#include "PorvalisCore/Cards/UpdateStatus.h"

namespace porvalis {

// The model's only way to the installed apps' own updaters. Called on the main thread; every
// callback comes back on the main thread. Several probes and updates may run at once.
class AppUpdating {
public:
    using Probed = std::function<void(ProbeResult)>;
    using Progress = std::function<void(const UpdateStatus&)>;
    using Updated = std::function<void(UpdateOutcome)>;
    // Opens the app again, by the rule of opening it from the hub, after the update quit it; calls
    // its argument on the main thread once the app started or was refused.
    using Reopen = std::function<void(std::function<void()> ended)>;

    virtual ~AppUpdating() = default;

    // Replaces the identifiers refused any probe or update; one matches an app when it equals
    // its catalog id or the bundle identifier of its installed copy.
    virtual void setRefused(std::set<std::string> identifiers) = 0;
    // Asks the feed of the app at `app` (catalog id `id`) for a newer version; downloads nothing.
    virtual void probe(const std::string& id, const std::filesystem::path& app, Probed done) = 0;
    // Installs the newest update. `progress` gets each new status (downloading, installing),
    // never the same one twice in a row; an app the update quit is opened again through `reopen`,
    // whatever the ending; `done` is called once, last.
    virtual void update(const std::string& id, const std::filesystem::path& app, Progress progress,
                        Reopen reopen, Updated done) = 0;
};

}  // namespace porvalis
