#pragma once
#include "Porvalis/Model/AppUpdating.h"

namespace porvalis {

// The updater of a model built without one: probes are `notConfigured`, updates `failed`, both
// answered before the call returns; progress is never reported.
class NoUpdates final : public AppUpdating {
public:
    void setRefused(std::set<std::string> identifiers) override;
    void probe(const std::string& id, const std::filesystem::path& app, Probed done) override;
    void update(const std::string& id, const std::filesystem::path& app, Progress progress, Reopen reopen,
                Updated done) override;
};

}  // namespace porvalis
