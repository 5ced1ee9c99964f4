#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace porvalis {

// One installed copy of an app of the box, as the scan found it.
struct InstalledCopy {
    // Why the copy counts, decided once by the scan that found it; what opens, updates or names the
    // copy later reads this instead of judging the place again.
    enum class Trust {
        // Directly in an install root that no other user can change, nor make again once the
        // user's own folders there are gone: what starts later (launcher entries) may name it.
        lasting,
        // Directly in an install root no other user can change now, below a sticky folder others
        // can write to (as /tmp): trusted now, but named by nothing that starts later.
        place,
        // Anywhere else: no other user can change it, and it counts only while the maker's seal
        // of it holds, so it is checked again right before it starts.
        seal,
    };

    InstalledCopy() = default;
    InstalledCopy(std::filesystem::path url, std::string version, std::string build, bool running = false,
                  Trust trust = Trust::lasting, std::filesystem::path root = {})
        : url(std::move(url)),
          version(std::move(version)),
          build(std::move(build)),
          running(running),
          trust(trust),
          root(std::move(root)) {}

    std::filesystem::path url;  // the bundle, links resolved
    std::string version;        // CFBundleShortVersionString, empty when missing
    std::string build;          // CFBundleVersion, empty when missing; compared number-aware
    bool running = false;       // an instance ran from this copy at the time of the scan
    Trust trust = Trust::lasting;
    // The install root, as the scan was given it, that the copy lies directly in; empty elsewhere.
    std::filesystem::path root;
    // Where the scan met the copy when that was not `url`: the link that led to it, as given. A scan
    // that cannot read there keeps the copy, which it could not have named by its url.
    std::filesystem::path foundAt;
    // False for a copy kept from the last scan because its place did not answer this time: its files
    // cannot be read now, so nothing that needs them (opening, updating, the Trash, a launcher
    // entry) is offered for it until a scan reaches it again.
    bool answers = true;
    // While it does not answer, the place that did not (platform::PlaceReader::silentAt), which is
    // named to the user: a folder that answers is never said not to. Empty: its folder.
    std::filesystem::path silentAt;
    // The icon file the bundle's Info.plist names (platform::AppBundle::iconFile), as the scan found
    // it: views show it without reading the copy. None when the bundle names no such file.
    std::optional<std::filesystem::path> icon;

    // The copy the hub manages: the first that the scan found directly in `root`, else the one with
    // the highest build (the earlier on a tie); none for no copies. Reads the copies only, so it
    // may run on the main thread even while `root` leads into a mount that hangs.
    static std::optional<InstalledCopy> primary(const std::vector<InstalledCopy>& copies,
                                                const std::filesystem::path& root);

    // The name of the folder that holds the copy, shown beside an other copy.
    std::string folderName() const;

    friend bool operator==(const InstalledCopy&, const InstalledCopy&) = default;
};

}  // namespace porvalis
