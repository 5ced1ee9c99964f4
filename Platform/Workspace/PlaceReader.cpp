#include "Platform/Workspace/PlaceReader.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

PlaceReader::Access PlaceReader::disk() {
    return {[](const fs::path& folder) {
                std::vector<fs::path> items;
                std::error_code error;
                for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
                    items.push_back(it->path());
                return items;
            },
            &Bundle::open};
}

PlaceReader::PlaceReader(Access access, std::chrono::steady_clock::duration wait)
    : access_(std::move(access)), listings_(wait), bundles_(wait) {}

const PlaceReader& PlaceReader::live() {
    static const auto& reader = *new PlaceReader(disk(), liveWait);
    return reader;
}

std::vector<fs::path> PlaceReader::list(const fs::path& folder) const {
    // The threads hold copies of what they use: this object may be gone before they end.
    return listings_
        .run(folder.string(),
             [list = access_.list, folder] {
                 auto items = list(folder);
                 // Items of one folder: their names decide, compared as text (the user's Downloads
                 // may hold many thousands).
                 std::sort(items.begin(), items.end(),
                           [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
                 return items;
             })
        .value_or(std::vector<fs::path>{});
}

std::optional<Bundle> PlaceReader::open(const fs::path& bundle) const {
    return bundles_.run(bundle.string(), [open = access_.open, bundle] { return open(bundle); })
        .value_or(std::nullopt);
}

}  // namespace platform
