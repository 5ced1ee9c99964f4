#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "KestrinUI/Core/AppContext.h"
#include "Platform/Workspace/ReadKind.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

std::optional<CopyIdentity> PorvalisModel::identity(const platform::PlaceReader& reader,
                                                    const std::filesystem::path& bundle) {
    return reader
        .read<std::optional<CopyIdentity>>(platform::ReadKind::identity, bundle,
                                           [bundle] { return CopyIdentity::of(bundle); })
        .value_or(std::nullopt);
}

bool PorvalisModel::refuses(const platform::PlaceReader& reader, const std::set<CopyIdentity>& remembered,
                            Scan& found, const std::string& id, const std::filesystem::path& bundle,
                            bool othersCanChangeNow) {
    if (!othersCanChangeNow && remembered.empty()) return false;
    const auto read = identity(reader, bundle);
    if (othersCanChangeNow) {
        if (read) found.changeable.insert(*read);
    } else if (!read) {
        // It may be one remembered: passed over, unnamed, until it can be read.
        return true;
    } else if (!remembered.contains(*read)) {
        return false;
    }
    found.refused[id].push_back({bundle, kestrin::Copy::Porvalis::place(bundle)});
    return true;
}

std::optional<std::filesystem::path> PorvalisModel::handledCopy(const std::string& id) const {
    const auto input = card(id);
    if (!input) return std::nullopt;
    if (input->isManaged()) {
        const auto copy = installedCopy(id);
        return copy ? std::optional(copy->url) : std::nullopt;
    }
    if (const auto* refused = input->offeredRefusal()) return refused->url;
    return std::nullopt;
}

JobState PorvalisModel::withRefusal(const std::string& id, const JobState& state) const {
    const auto* failed = std::get_if<JobState::Failed>(&state.value);
    const auto* taken = failed ? std::get_if<InstallFailure::NameTaken>(&failed->failure.value()) : nullptr;
    const auto refused = refused_.find(id);
    if (!taken || taken->changeableCopy || refused == refused_.end()) return state;
    const auto inTheWay = std::ranges::any_of(refused->second, [&](const CardInput::Refused& copy) {
        return copy.url.lexically_normal() == taken->url.lexically_normal();
    });
    return inTheWay ? JobState::failed(InstallFailure::changeableCopyInTheWay(taken->url)) : state;
}

void PorvalisModel::rememberRefused(const std::set<CopyIdentity>& identities) {
    const auto before = refusedIdentities_.size();
    refusedIdentities_.insert(identities.begin(), identities.end());
    if (refusedIdentities_.size() == before) return;
    auto stored = nlohmann::json(refusedUnread_);
    for (const auto& each : refusedIdentities_) stored.push_back(each);
    try {
        context_->defaults().set(context_->bundleId(), refusedCopiesKey, std::move(stored));
    } catch (const std::system_error& error) {
        log_.error("writing the refused copies failed: {}", error.what());
    }
}

void PorvalisModel::readRefused() {
    std::optional<nlohmann::json> stored;
    try {
        stored = context_->defaults().value(context_->bundleId(), refusedCopiesKey);
    } catch (const std::system_error& error) {
        log_.error("reading the refused copies failed: {}", error.what());
    }
    if (!stored) return;
    if (!stored->is_array()) {
        log_.error("the refused copies are not a list; kept as they are until one is added");
        refusedUnread_.push_back(std::move(*stored));
        return;
    }
    for (auto& entry : *stored) {
        try {
            refusedIdentities_.insert(entry.get<CopyIdentity>());
        } catch (const nlohmann::json::exception& error) {
            // Kept, and written back with the rest: what this version cannot read is not lost.
            log_.error("a refused copy could not be read: {}", error.what());
            refusedUnread_.push_back(std::move(entry));
        }
    }
}

}  // namespace porvalis
