#include "Porvalis/Model/StartCheck.h"

#include <unistd.h>

#include <string>
#include <utility>

#include "Platform/Files/HeldFolder.h"
#include "Platform/Files/OthersCanChange.h"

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
    const bool sealed = copy.trust == InstalledCopy::Trust::seal;
    // A copy asked for by its seal and by its place are two checks; only the first hashes.
    const auto kind = sealed ? "start check by seal " + id : std::string("start check by place");
    const auto verdict = reader_.read<std::optional<OpenOutcome>>(
        kind, copy.url,
        [othersCanChange = othersCanChange_, url = copy.url, id, sealed, seals = std::move(seals),
         refused = std::move(refused)]() -> std::optional<OpenOutcome> {
            // The folder held is the one asked about, and the one remembered.
            const auto held = platform::HeldFolder::open(url);
            if (!held) return OpenOutcome::gone;
            // Asked before the seal: the memo trusts an unchanged change time
            // only of a copy that no other user can write through a mapping of
            // their own.
            const bool changeable = othersCanChange(url).has_value();
            if (!held->stillAt(url)) return OpenOutcome::othersCanChange;
            const CopyIdentity folder{held->identity()};
            if (changeable) {
                // Remembered as the scan remembers: only a folder of the user's.
                if (held->owner() == ::geteuid()) refused->remember(folder);
                return OpenOutcome::othersCanChange;
            }
            if (refused->contains(folder)) return OpenOutcome::othersCouldChange;
            if (sealed && !seals->holds(url, id)) return OpenOutcome::changed;
            return std::nullopt;
        });
    return verdict.value_or(OpenOutcome::unanswered);
}

}  // namespace porvalis
