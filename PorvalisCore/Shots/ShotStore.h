#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Platform/Url/Url.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// The local cache of the catalog's screenshots. A file is stored only after its SHA-256 digest
// matched the catalog and is served only while it still does; build folders that the catalog no
// longer names are pruned. Keeps nothing in memory: everything it knows is on disk.
struct ShotStore {
    // Where a screenshot URL puts its file: cache folder / app / build / file.
    struct Place {
        std::string app;
        std::string build;
        std::string file;

        friend bool operator==(const Place&, const Place&) = default;
    };

    // Gets one image's bytes; blocks, may be called from any thread, and any exception counts as a
    // failed download. Ends promptly, by throwing, once `stop` is requested.
    using Fetch = std::function<std::string(const platform::Url&, std::stop_token stop)>;

    std::filesystem::path cache;
    Fetch fetch;
    // Whether downloads may happen now: answers at once, from any thread, and may change between
    // calls. Asked when a refresh starts and again before every download.
    std::function<bool()> allowed;

    // The parts of an https URL on exactly the site domain (no subdomain) whose path is "static",
    // "porvalis", "shots", app, build (a signed 64-bit decimal number, kept as written), file.
    // The parts stay as the URL writes them; a part that is empty, begins with a dot, or holds
    // "/", "\" or NUL once percent-decoded (as often as it decodes) gives none, so no part can
    // name anything outside its folder.
    static std::optional<Place> place(const std::optional<platform::Url>& url);

    // The cached file of the shot's dark or light image, only when its digest matches the
    // catalog's; none when the shot has no digest for that image.
    std::optional<std::filesystem::path> cachedFile(const PorvalisCatalog::Shot& shot, bool dark) const;

    // Downloads the missing or outdated images of `rows`, one after the other, and prunes each
    // app's build folders once every image of its row is present. Blocks for the downloads: call
    // it off the interface thread, one refresh at a time. Never throws. A stop request ends the
    // running download and starts no other; what is cached stays, and nothing is pruned.
    void refresh(const std::vector<PorvalisCatalog::Row>& rows, std::stop_token stop = {}) const;

    // The application's store: the user's cache folder / `bundleID` / "shots", downloads through
    // the catalog loader's fetch (HTTPS only, redirects within the maker's site only, 10 seconds
    // without data end it, a body over its size limit fails), and the network gate `allowed`.
    // Throws std::system_error when no home folder can be found.
    static ShotStore live(const std::string& bundleID, std::function<bool()> allowed);
};

}  // namespace porvalis
