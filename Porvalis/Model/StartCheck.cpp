#include "Porvalis/Model/StartCheck.h"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "Platform/Workspace/BundleJudgement.h"
#include "Platform/Workspace/ReadKind.h"

namespace porvalis {

namespace fs = std::filesystem;

StartCheck::StartCheck()
    : StartCheck([](const fs::path& bundle) { return platform::judgeBundle(bundle); },
                 platform::PlaceReader::live()) {}

StartCheck::StartCheck(Judge judge, platform::PlaceReader reader)
    : judge_(std::move(judge)), reader_(std::move(reader)) {}

std::optional<OpenOutcome> StartCheck::ask(const InstalledCopy& copy, const std::string& id,
                                           std::shared_ptr<SealedCopies> seals,
                                           std::shared_ptr<RefusedCopies> refused) const {
    if (!copy.answers) return OpenOutcome::unanswered;
    const auto verdict = reader_.read<std::optional<OpenOutcome>>(
        platform::ReadKind::startCheck, copy.url,
        [judge = judge_, url = copy.url, refused = std::move(refused)]() -> std::optional<OpenOutcome> {
            const auto judgement = judge(url);
            // The scan counted the copy by its path with links resolved, on a writable volume.
            if (judgement.resolved != url || judgement.removableOrReadOnly) return OpenOutcome::gone;
            if (!judgement.folder) {
                struct stat status {};
                if (::lstat(url.c_str(), &status) != 0) return OpenOutcome::gone;
            }
            if (const auto refusal = refused->judge(judgement)) {
                return refusal == RefusedCopies::Refusal::othersCanChange ? OpenOutcome::othersCanChange
                                                                          : OpenOutcome::othersCouldChange;
            }
            return std::nullopt;
        });
    if (!verdict) return OpenOutcome::unanswered;
    if (*verdict) return *verdict;
    // Asked once the copy is judged: the memo trusts an unchanged change time only of a copy that no
    // other user can open for writing now, and that no process holds open for writing or mapped
    // writable, asked of each file at each look. The same reads as the scan's, joined with them while
    // they run.
    const auto sealed = SealedCopies::holdsWithin(seals, reader_, copy.url, id);
    if (!sealed) return OpenOutcome::unanswered;
    switch (*sealed) {
        case SealedCopies::Seal::holds:
            return std::nullopt;
        case SealedCopies::Seal::broken:
            return OpenOutcome::changed;
        case SealedCopies::Seal::heldForWriting:
            return OpenOutcome::heldForWriting;
    }
    return OpenOutcome::changed;
}

}  // namespace porvalis
