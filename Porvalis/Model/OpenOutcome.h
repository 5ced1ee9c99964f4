#pragma once

namespace porvalis {

// How one request to open an installed app ended; the refusals also say why an update was not
// done (StartCheck).
enum class OpenOutcome {
    started,          // started, or brought forward where it runs already
    changed,          // not started: the copy's seal no longer holds
    heldForWriting,   // not started: a process holds a file of the copy open for writing or mapped writable
    gone,             // not started: the copy is no longer where the rescan found it
    othersCanChange,  // not started: another user can change the copy, or a folder above it, now
    // not started: another user could change the copy before, and it stays refused for good
    // (RefusedCopies) now that none can
    othersCouldChange,
    unanswered,  // not started: the copy's place does not answer
    failed,      // not started: no copy to open, or the system could not start it
    // not started: the system refused to start the program while a process still holds it open for
    // writing (ETXTBSY, "Text file busy"); a moment later it may start
    busy,
};

// Whether the check before the start, or the system as it started the program (busy), refused the
// copy: the window is told why.
constexpr bool isRefusal(OpenOutcome outcome) {
    return outcome != OpenOutcome::started && outcome != OpenOutcome::failed;
}

}  // namespace porvalis
