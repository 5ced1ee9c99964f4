/*
 * Keeps no state: the refused set is dropped, and a probe or an update calls its `done` once,
 * inside the call.
 */
#include "Porvalis/Model/tests/NoUpdates.h"

namespace porvalis {

void NoUpdates::setRefused(std::set<std::string>) {}

void NoUpdates::probe(const std::string&, const std::filesystem::path&, Probed done) {
    done(ProbeResult::notConfigured());
}

void NoUpdates::update(const std::string&, const std::filesystem::path&, Progress, Reopen, Updated done) {
    done(UpdateOutcome::failed);
}

}  // namespace porvalis
