#include "Porvalis/Model/StartCheck.h"

#include <unistd.h>

#include <string>
#include <utility>

#include "Platform/Files/HeldFolder.h"
#include "Platform/Files/OthersCanChange.h"
#include "Platform/Workspace/ReadKind.h"

namespace porvalis {

namespace fs = std::filesystem;

StartCheck::StartCheck()
    : StartCheck(
          [](const fs::path& bundle) {
              return platform::othersCanChangeBundle(bundle, platform::Horizon::now);
          },
          platform::PlaceReader::live()) {}

StartCheck::StartCheck(OthersCanChange othersCanChange, platform::PlaceReader reader)
    : othersCanChange_(std::move(othersCanChange)), reader_(std::move(reader)) {}

std::optional<OpenOutcome> StartCheck::ask(const InstalledCopy& copy, const std::string& id,
                                           std::shared_ptr<SealedCopies> seals,
                                           std::shared_ptr<RefusedCopies> refused) const {
    if (!copy.answers) return OpenOutcome::unanswered;
    const auto verdict = reader_.read<std::optional<OpenOutcome>>(
        platform::ReadKind::startCheck, copy.url,
        [othersCanChange = othersCanChange_, url = copy.url,
         refused = std::move(refused)]() -> std::optional<OpenOutcome> {
            // The folder held is the one asked about, and the one remembered.
            const auto held = platform::HeldFolder::open(url);
            if (!held) return OpenOutcome::gone;
            const CopyIdentity folder{held->identity()};
            if (refused->contains(folder)) return OpenOutcome::othersCouldChange;
            // Asked before the seal: the memo trusts an unchanged change time only of a copy that no
            // other user can write through a mapping of their own.
            const bool changeable = othersCanChange(url).has_value();
            if (!held->stillAt(url)) return OpenOutcome::othersCanChange;
            if (changeable) {
                // Remembered as the scan remembers: only a folder of the user's.
                if (held->owner() == ::geteuid()) refused->remember(folder);
                return OpenOutcome::othersCanChange;
            }
            return std::nullopt;
        });
    if (!verdict) return OpenOutcome::unanswered;
    if (*verdict || copy.trust != InstalledCopy::Trust::seal) return *verdict;
    // The same read as the scan's, joined with it while it runs.
    const auto sealed =
        reader_.read<bool>(platform::ReadKind::seal(id), copy.url,
                           [seals = std::move(seals), url = copy.url, id] { return seals->holds(url, id); });
    if (!sealed) return OpenOutcome::unanswered;
    if (!*sealed) return OpenOutcome::changed;
    return std::nullopt;
}

}  // namespace porvalis
