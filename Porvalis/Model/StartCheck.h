#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Model/OpenOutcome.h"
#include "PorvalisCore/Installed/InstalledCopy.h"
#include "PorvalisCore/Installed/RefusedCopies.h"
#include "PorvalisCore/Installed/SealedCopies.h"

namespace porvalis {

// Whether an installed copy may start or be updated now. The scan that counted the copy judged
// who could change it then, and that answer ages until the next scan (the program made writable by
// everyone, the user's folder below /tmp gone and made again by another account), so it is asked
// again right before every start and every update: whether the copy is one refused for good
// (RefusedCopies), its folder held as the scan's judgement holds it (platform::HeldFolder); whether
// another user can change the bundle, anything in it or a folder above it now, as the scan asks,
// which remembers a folder of the user's; then, for a copy the scan counted by its seal alone,
// whether the seal still holds, through the seal memo. A copy trusted by its place
// is not hashed, and the kind of trust stays the scan's. What is left between this check and the
// start is for files only this user can change.
//
// The check reads the file system, which may not answer (a network mount whose server went
// away): it is a read of the copy through the place reader, so a check that does not answer in time
// refuses the copy as not answering, and a copy whose check hangs holds one thread however often
// it is asked for. Any thread but the window's; copies share their checks.
class StartCheck {
public:
    // The first entry of the bundle, or of the folders above it, that another user can change
    // now; none when no one can (platform::othersCanChangeBundle, Horizon::now).
    using OthersCanChange =
        std::function<std::optional<std::filesystem::path>(const std::filesystem::path& bundle)>;

    // The disk, through platform::PlaceReader::live().
    StartCheck();
    StartCheck(OthersCanChange othersCanChange, platform::PlaceReader reader);

    // Blocks for up to the reader's wait for each of its two reads (the copy's standing, then its seal).
    // None when the app `id`'s `copy` may start now; else why
    // not: `unanswered` at once for a copy kept from an earlier scan whose place did not answer or
    // whose place does not answer now (PlaceReader::answers), and for a check that has not answered
    // in time; `gone` when no folder is there (without a link on the way), `othersCouldChange` for
    // one `refused` holds, `othersCanChange` (remembered in `refused` when the folder is the user's),
    // or `changed` when the seal of a `seal` copy no longer holds in `seals`.
    std::optional<OpenOutcome> ask(const InstalledCopy& copy, const std::string& id,
                                   std::shared_ptr<SealedCopies> seals,
                                   std::shared_ptr<RefusedCopies> refused) const;

private:
    OthersCanChange othersCanChange_;
    platform::PlaceReader reader_;
};

}  // namespace porvalis
