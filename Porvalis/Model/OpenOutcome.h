#pragma once

namespace porvalis {

// How one request to open an installed app ended.
enum class OpenOutcome {
    started,  // started, or brought forward where it runs already
    changed,  // not started: the copy's seal no longer holds
    gone,     // not started: the copy is no longer where the rescan found it
    failed,   // not started: no copy to open, or the system could not start it
};

}  // namespace porvalis
