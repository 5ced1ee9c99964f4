#pragma once

namespace porvalis {

// The answer to one update request of one installed app.
enum class UpdateOutcome {
    done,             // installed; an app that ran before has been asked to open again
    failed,           // nothing installed, for any reason
    alreadyUpdating,  // an update of the same app is under way, here or in the app itself
};

}  // namespace porvalis
