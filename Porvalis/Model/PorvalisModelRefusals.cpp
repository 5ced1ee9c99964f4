#include <algorithm>

#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

bool PorvalisModel::refuses(RefusedCopies& memory, Scan& found, const std::string& id,
                            const platform::PlaceReader::Judgement& judgement) {
    const auto refusal = memory.judge(judgement);
    if (!refusal) return false;
    using Why = CardInput::Refused::Why;
    found.refused[id].push_back(
        {judgement.resolved, kestrin::Copy::Porvalis::place(judgement.resolved),
         refusal == RefusedCopies::Refusal::othersCanChange ? Why::othersCanChange : Why::othersCouldChange});
    return true;
}

void PorvalisModel::refuseCounted(const std::string& id, const std::filesystem::path& url, OpenOutcome why) {
    const auto counted = installedCopy(id);
    if (!counted || counted->url != url) return;
    using Why = CardInput::Refused::Why;
    const bool inRoot = !counted->root.empty();
    std::optional<Why> kept;
    switch (why) {
        case OpenOutcome::changed:
            // A copy elsewhere whose seal broke no longer counts, and is not kept as refused.
            if (inRoot) kept = Why::changed;
            break;
        case OpenOutcome::heldForWriting:
            // As a broken seal: until the next rescan asks again, which finds whether the writer is gone.
            if (inRoot) kept = Why::heldForWriting;
            break;
        case OpenOutcome::othersCanChange:
            kept = Why::othersCanChange;
            break;
        case OpenOutcome::othersCouldChange:
            kept = Why::othersCouldChange;
            break;
        case OpenOutcome::started:
        case OpenOutcome::gone:
        case OpenOutcome::unanswered:
        case OpenOutcome::failed:
        case OpenOutcome::busy:
            return;
    }
    auto copies = copies_;
    std::erase_if(copies[id], [&](const InstalledCopy& copy) { return copy.url == url; });
    if (copies[id].empty()) copies.erase(id);
    publish(copies_, std::move(copies), &PorvalisModel::copiesChanged);
    if (kept) {
        auto& refused = refused_[id];
        refused.insert(refused.begin(), {url, kestrin::Copy::Porvalis::place(url), *kept, true, inRoot});
    }
    rebuildCards();
}

std::optional<std::filesystem::path> PorvalisModel::handledCopy(const std::string& id) const {
    const auto input = card(id);
    if (!input) return std::nullopt;
    // The card is a store apart from the copies, which a rescan may have changed since: the managed
    // copy is asked of them.
    if (input->isManaged()) {
        const auto copy = installedCopy(id);
        return copy ? std::optional(copy->url) : std::nullopt;
    }
    return input->handledCopy();
}

JobState PorvalisModel::withRefusal(const std::string& id, const JobState& state) const {
    const auto* failed = std::get_if<JobState::Failed>(&state.value);
    const auto* taken = failed ? std::get_if<InstallFailure::NameTaken>(&failed->failure.value()) : nullptr;
    const auto refused = refused_.find(id);
    if (!taken || taken->changeableCopy || refused == refused_.end()) return state;
    using Why = CardInput::Refused::Why;
    // A copy whose seal broke, whose file a process holds for writing, or that cannot be read, is in the
    // way as any other copy that is not the maker's.
    const auto inTheWay = std::ranges::find_if(refused->second, [&](const CardInput::Refused& copy) {
        return copy.why != Why::changed && copy.why != Why::heldForWriting && copy.why != Why::unreadable &&
               copy.url.lexically_normal() == taken->url.lexically_normal();
    });
    if (inTheWay == refused->second.end()) return state;
    return JobState::failed(
        InstallFailure::changeableCopyInTheWay(taken->url, inTheWay->why == Why::othersCouldChange));
}

}  // namespace porvalis
