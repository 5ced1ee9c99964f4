#include "Porvalis/Model/StartCheck.h"

#include <string>
#include <system_error>
#include <utility>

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
                                           std::shared_ptr<SealedCopies> seals) const {
    if (!copy.answers) return OpenOutcome::unanswered;
    const auto verdict = reader_.read<std::optional<OpenOutcome>>(
        platform::ReadKind::startCheck, copy.url,
        [othersCanChange = othersCanChange_, url = copy.url]() -> std::optional<OpenOutcome> {
            std::error_code error;
            if (!fs::exists(fs::symlink_status(url, error))) return OpenOutcome::gone;
            // Asked before the seal: the memo trusts an unchanged change time only of a copy that no
            // other user can write through a mapping of their own.
            if (othersCanChange(url)) return OpenOutcome::othersCanChange;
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
