#include "Platform/Workspace/PlaceReader.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/Volume.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The value when the read answered; else none, and the place is noted.
template <typename Result>
Result answered(std::optional<Result> result, const fs::path& place, PlaceReader::Unanswered* unanswered) {
    if (result) return std::move(*result);
    if (unanswered) unanswered->insert(place);
    return Result{};
}

}  // namespace

PlaceReader::Access PlaceReader::disk() {
    return {[](const fs::path& folder) {
                std::vector<fs::path> items;
                std::error_code error;
                for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
                    items.push_back(it->path());
                return items;
            },
            &Bundle::open,
            [](const fs::path& place) {
                return Standing{resolvedPath(place), othersCanChange(place, Horizon::now).has_value(),
                                othersCanChange(place, Horizon::later).has_value()};
            },
            [](const fs::path& bundle) {
                Judgement judgement{resolvedPath(bundle)};
                judgement.removableOrReadOnly = Volume::isRemovableMount(judgement.resolved) ||
                                                Volume::isReadOnly(judgement.resolved).value_or(false);
                if (!judgement.removableOrReadOnly)
                    judgement.othersCanChangeNow =
                        othersCanChangeBundle(judgement.resolved, Horizon::now).has_value();
                return judgement;
            }};
}

PlaceReader::PlaceReader(Access access, std::chrono::steady_clock::duration wait)
    : access_(std::move(access)), listings_(wait), bundles_(wait), standings_(wait), judgements_(wait) {}

const PlaceReader& PlaceReader::live() {
    static const auto& reader = *new PlaceReader(disk(), liveWait);
    return reader;
}

std::vector<fs::path> PlaceReader::list(const fs::path& folder, Unanswered* unanswered) const {
    // The threads hold copies of what they use: this object may be gone before they end.
    auto listing = [list = access_.list, folder] {
        auto items = list(folder);
        // Items of one folder: their names decide, compared as text (the user's Downloads may hold
        // many thousands).
        std::sort(items.begin(), items.end(),
                  [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
        return items;
    };
    return answered(listings_.run(folder.string(), std::move(listing)), folder, unanswered);
}

std::optional<Bundle> PlaceReader::open(const fs::path& bundle, Unanswered* unanswered) const {
    return answered(bundles_.run(bundle.string(), [open = access_.open, bundle] { return open(bundle); }),
                    bundle, unanswered);
}

std::optional<PlaceReader::Standing> PlaceReader::stand(const fs::path& place) const {
    return standings_.run(place.string(), [stand = access_.stand, place] { return stand(place); });
}

std::optional<PlaceReader::Judgement> PlaceReader::judge(const fs::path& bundle) const {
    return judgements_.run(bundle.string(), [judge = access_.judge, bundle] { return judge(bundle); });
}

}  // namespace platform
