#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "PorvalisCore/Cards/Failure.h"
#include "PorvalisCore/Cards/UpdateStatus.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "PorvalisCore/Installed/InstalledCopy.h"
#include "PorvalisCore/Installer/JobState.h"

namespace porvalis {

// Everything one app's card is computed from. The model keeps one per app of the box and one for
// the hub itself, and rebuilds it whenever anything it holds changes.
struct CardInput {
    // A copy the hub refuses: others can change it, or once could (CopyIdentity), or it lies in an
    // install root and its seal does not hold or a process holds one of its files open for writing,
    // or it lies there under the app's name and cannot be read.
    struct Refused {
        enum class Why {
            othersCanChange,    // others can change it now
            othersCouldChange,  // they could before, and it stays refused for good
            changed,            // it was changed after its maker signed it
            heldForWriting,     // a process holds one of its files open for writing or mapped writable
            // its Info.plist cannot be read (InstalledScan::unreadable): nothing tells which app it is,
            // and an install could only fail on its name
            unreadable,
        };
        std::filesystem::path url;
        std::string place;  // its folder, named for people (Copy::Porvalis::place)
        Why why = Why::othersCanChange;
        bool answers = true;  // false: kept from an earlier scan, as its place did not answer this one
        // It lies directly in the install root, where it holds the name an install would take: that
        // install could only fail.
        bool inInstallRoot = false;
        std::filesystem::path silentAt = {};  // while it does not answer, as InstalledCopy::silentAt
        friend bool operator==(const Refused&, const Refused&) = default;
    };

    PorvalisCatalog::Row row;                // for the hub's own card, a row the model makes
    std::optional<InstalledCopy> installed;  // the copy the hub manages
    std::optional<JobState> job;             // the last state the Installer reported
    std::optional<UpdateStatus> update;
    bool removing = false;  // being moved to the Trash
    std::optional<Failure> failure;
    bool openOnly = false;  // the hub opens the app but never installs, updates or removes it
    bool isHub = false;
    // The install root while it does not answer (platform::PlaceReader::answers): nothing is
    // offered for install into it. Empty while it answers.
    std::filesystem::path silentRoot;
    // Kept while no copy counts: the card says why the app reads as not installed.
    std::optional<Refused> refused;
    platform::SystemVersion os;  // the running system's

    // The flags openOnly and isHub start false; the model sets them where they apply.
    CardInput(PorvalisCatalog::Row row, std::optional<InstalledCopy> installed, std::optional<JobState> job,
              std::optional<UpdateStatus> update, bool removing, std::optional<Failure> failure,
              platform::SystemVersion os);

    // The running system is older than the row's minimum (isTooOld, as the Installer decides).
    bool needsNewerMacOS() const;
    // The job installed the app and no rescan has found the copy yet: the model keeps such a job
    // only until the rescan begun after it ended has been applied.
    bool awaitsCopy() const;
    // Not installed, published, not too old, the root and a refused copy answering, no refused copy
    // in the install root nor one that cannot be read, and no job under way or awaiting its copy.
    bool canInstall() const;
    // An update is available, the app is not open-only, and its copy answers (InstalledCopy::answers)
    // or, without a copy, the root does: the update the card offers, and all that the counts and
    // Update All take. One whose copy does not answer, or whose root does not, so that its copy is
    // not known, stays stored and is offered again once it answers.
    bool hasUpdate() const;
    // Installed and not open-only: the hub may show it in the file manager and remove it.
    bool isManaged() const;
    // An update is downloading or installing.
    bool isUpdating() const;
    // A job under way, a removal, or an update in progress.
    bool isBusy() const;
    // The refused copy, while no copy counts, nothing runs on the card and it answers: the hub offers
    // to show it in its folder and to move it to the Trash.
    const Refused* offeredRefusal() const;
    // The copy the hub shows in its folder and moves to the Trash for this card: the managed one,
    // else the offered refusal's.
    std::optional<std::filesystem::path> handledCopy() const;

    friend bool operator==(const CardInput&, const CardInput&) = default;
};

}  // namespace porvalis
