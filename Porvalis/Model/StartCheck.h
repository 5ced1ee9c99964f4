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
// everyone, the user's folder below /tmp gone and made again by another account, a file changed by
// the user's own hand), so it is asked again right before every start and every update, as the scan
// asks it: the copy judged by the same function (platform::judgeBundle), what the hub makes of that
// judgement decided by the same rule (RefusedCopies::judge), then whether its seal holds, wherever
// the copy lies, through the seal memo, so an unchanged copy costs a walk of its items, not a hash,
// and whether a process holds one of its files open for writing. What is left between this check and
// the start is for files only this user can change.
//
// The check reads the file system, which may not answer (a network mount whose server went
// away): it is a read of the copy through the place reader, so a check that does not answer in time
// refuses the copy as not answering, and a copy whose check hangs holds one thread however often
// it is asked for. Any thread but the window's; copies share their checks.
class StartCheck {
public:
    // Judges a bundle: platform::judgeBundle, or a test's stand-in.
    using Judge = std::function<platform::PlaceReader::Judgement(const std::filesystem::path& bundle)>;

    // The disk, through platform::PlaceReader::live().
    StartCheck();
    StartCheck(Judge judge, platform::PlaceReader reader);

    // Blocks for up to the reader's wait for each of its two reads (the copy's judgement, then its
    // seal). None when the app `id`'s `copy` may start now; else why not: `unanswered` at once for a
    // copy kept from an earlier scan whose place did not answer or whose place does not answer now
    // (PlaceReader::answers), and for a check that has not answered in time; `gone` when the copy is
    // no longer the folder the scan counted (nothing there, a link on the way, another volume's
    // state), `othersCanChange` or `othersCouldChange` as `refused` judges it, `changed` when its
    // seal does not hold in `seals`, or `heldForWriting` when a process holds one of its files open
    // for writing or mapped writable.
    std::optional<OpenOutcome> ask(const InstalledCopy& copy, const std::string& id,
                                   std::shared_ptr<SealedCopies> seals,
                                   std::shared_ptr<RefusedCopies> refused) const;

private:
    Judge judge_;
    platform::PlaceReader reader_;
};

}  // namespace porvalis
