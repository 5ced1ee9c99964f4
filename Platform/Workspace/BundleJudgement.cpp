#include "Platform/Workspace/BundleJudgement.h"

#include <unistd.h>

#include "Platform/Files/HeldFolder.h"
#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"

namespace platform {

PlaceReader::Judgement judgeBundle(const std::filesystem::path& bundle,
                                   const std::function<void(const std::filesystem::path& bundle)>& judging,
                                   const std::function<void(const FileIdentity& folder)>& holding) {
    PlaceReader::Judgement judgement{resolvedPath(bundle)};
    judgement.removableOrReadOnly = Volume::isRemovableMount(judgement.resolved) ||
                                    Volume::isReadOnly(judgement.resolved).value_or(false);
    if (judgement.removableOrReadOnly) return judgement;
    // The walk goes by the path: the folder held through it, and found there again after it, is the
    // one walked, so a swap meanwhile neither names another folder nor hides the one walked.
    const auto held = HeldFolder::open(judgement.resolved);
    if (held && holding) holding(held->identity());
    if (judging) judging(bundle);
    const bool changeable = othersCanChangeBundle(judgement.resolved, Horizon::now).has_value();
    if (!held || !held->stillAt(judgement.resolved)) return judgement;
    judgement.othersCanChangeNow = changeable;
    judgement.folder = held->identity();
    // No other account can make a folder that belongs to this user or to root.
    judgement.userOrRootFolder = held->owner() == ::geteuid() || held->owner() == 0;
    return judgement;
}

}  // namespace platform
