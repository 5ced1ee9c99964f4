#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Executors/BoundedWait.h"

namespace platform {

// Lists the folders where apps are found, opens and judges their bundles so that none of them can
// hold the caller: a link into a network mount that hangs holds only itself. Each listing and each
// bundle is read on a thread of its own and waited for up to `wait`; one that has not answered by
// then gives nothing to that call, and calls that ask for it while it still hangs join it rather
// than start another (BoundedWait): a stuck place holds one thread, and delays by one wait the
// calls that meet it before that wait is over, none after. Copies share their reads. Any thread.
class PlaceReader {
public:
    // Where a place leads and who could change it (platform::othersCanChange), judged together so
    // that a link into a mount that hangs holds neither the judgement nor its caller.
    struct Standing {
        std::filesystem::path resolved;  // links resolved (platform::resolvedPath)
        bool othersCanChangeNow = true;
        bool othersCanChangeLater = true;
        friend bool operator==(const Standing&, const Standing&) = default;
    };

    // What is asked of a bundle before its files are trusted, judged together for the same reason.
    struct Judgement {
        std::filesystem::path resolved;  // links resolved (platform::resolvedPath)
        // On a removable mount or a read-only volume (Volume); a volume whose state cannot be read
        // counts as writable.
        bool removableOrReadOnly = true;
        // platform::othersCanChangeBundle, Horizon::now; not walked, and so true, for a bundle that
        // is removableOrReadOnly.
        bool othersCanChangeNow = true;
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    // How the file system is reached: the disk, or a test's stand-in that holds a read.
    struct Access {
        // The folder's items, in any order; none when it cannot be listed.
        std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)> list;
        std::function<std::optional<Bundle>(const std::filesystem::path& bundle)> open;
        std::function<Standing(const std::filesystem::path& place)> stand;
        std::function<Judgement(const std::filesystem::path& bundle)> judge;
    };

    // The places asked for, as given, that have not answered in time.
    using Unanswered = std::set<std::filesystem::path>;
    static Access disk();

    // How long the app waits for one listing or bundle.
    static constexpr std::chrono::seconds liveWait{3};

    PlaceReader(Access access, std::chrono::steady_clock::duration wait);

    // The disk with liveWait. Made once and never destroyed: a scan on another thread may still
    // use it at exit.
    static const PlaceReader& live();

    // The folder's items in name order; none when it cannot be listed or has not answered in time,
    // which then adds it to `unanswered` when given.
    std::vector<std::filesystem::path> list(const std::filesystem::path& folder,
                                            Unanswered* unanswered = nullptr) const;
    // Bundle::open of `bundle`; none too when it has not answered in time, as for list.
    std::optional<Bundle> open(const std::filesystem::path& bundle, Unanswered* unanswered = nullptr) const;
    // The place's standing; none when it has not answered in time.
    std::optional<Standing> stand(const std::filesystem::path& place) const;
    // The bundle's judgement; none when it has not answered in time.
    std::optional<Judgement> judge(const std::filesystem::path& bundle) const;

private:
    Access access_;
    BoundedWait<std::vector<std::filesystem::path>> listings_;
    BoundedWait<std::optional<Bundle>> bundles_;
    BoundedWait<Standing> standings_;
    BoundedWait<Judgement> judgements_;
};

}  // namespace platform
