#include "Porvalis/Model/StartCheck.h"

#include <string>
#include <system_error>
#include <utility>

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
                                           std::shared_ptr<SealedCopies> seals) const {
    if (!copy.answers) return OpenOutcome::unanswered;
    const bool sealed = copy.trust == InstalledCopy::Trust::seal;
    // A copy asked for by its seal and by its place are two checks; only the first hashes.
    const auto kind = sealed ? "start check by seal " + id : std::string("start check by place");
    const auto verdict = reader_.read<std::optional<OpenOutcome>>(
        kind, copy.url,
        [othersCanChange = othersCanChange_, url = copy.url, id, sealed,
         seals = std::move(seals)]() -> std::optional<OpenOutcome> {
            std::error_code error;
            if (!fs::exists(fs::symlink_status(url, error))) return OpenOutcome::gone;
            // Asked before the seal: the memo trusts an unchanged change time
            // only of a copy that no other user can write through a mapping of
            // their own.
            if (othersCanChange(url)) return OpenOutcome::othersCanChange;
            if (sealed && !seals->holds(url, id)) return OpenOutcome::changed;
            return std::nullopt;
        });
    return verdict.value_or(OpenOutcome::unanswered);
}

}  // namespace porvalis
