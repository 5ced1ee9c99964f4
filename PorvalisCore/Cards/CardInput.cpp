/*
 * Works out from one app's stored facts what its card may offer. Nothing is cached, so each answer
 * follows the fields as they stand. Running work feeds isBusy, which withholds a refused copy from
 * offeredRefusal and so from handledCopy.
 */
#include "PorvalisCore/Cards/CardInput.h"

#include <utility>

namespace porvalis {

CardInput::CardInput(PorvalisCatalog::Row row, std::optional<InstalledCopy> installed,
                     std::optional<JobState> job, std::optional<UpdateStatus> update, bool removing,
                     std::optional<Failure> failure, platform::SystemVersion os)
    : row(std::move(row)),
      installed(std::move(installed)),
      job(std::move(job)),
      update(std::move(update)),
      removing(removing),
      failure(std::move(failure)),
      os(os) {}

bool CardInput::needsNewerMacOS() const {
    return isTooOld(row, os);
}

bool CardInput::awaitsCopy() const {
    return !installed && job && std::holds_alternative<JobState::Installed>(job->value);
}

// A refused copy blocks the install only if it is silent, unreadable or directly in the install
// root; a changed one that answers in a subfolder does not.
bool CardInput::canInstall() const {
    return !installed && row.download && !needsNewerMacOS() && silentRoot.empty() &&
           !(refused &&
             (!refused->answers || refused->inInstallRoot || refused->why == Refused::Why::unreadable)) &&
           !(job && job->isBusy()) && !awaitsCopy();
}

bool CardInput::hasUpdate() const {
    return !openOnly && update && std::holds_alternative<UpdateStatus::Available>(update->value) &&
           (installed ? installed->answers : silentRoot.empty());
}

bool CardInput::isManaged() const {
    return installed && !openOnly;
}

bool CardInput::isUpdating() const {
    return update && update->inProgress();
}

bool CardInput::isBusy() const {
    return (job && job->isBusy()) || removing || isUpdating();
}

// The pointer leads into this input's own `refused`, so it must not outlive it.
const CardInput::Refused* CardInput::offeredRefusal() const {
    return refused && refused->answers && !installed && !isBusy() ? &*refused : nullptr;
}

// An open-only installed copy gives nothing; a managed one is returned even while busy.
std::optional<std::filesystem::path> CardInput::handledCopy() const {
    if (isManaged()) return installed->url;
    if (const auto* refusal = offeredRefusal()) return refusal->url;
    return std::nullopt;
}

}  // namespace porvalis
