#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "Platform/Url/Url.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// Gives a catalog at every start, with or without a network, and never replaces a good catalog
// with a broken or empty one. Sources in order: a fresh copy from the site (at most hourly, or
// every minute when forced), the last good copy on disk, the shipped catalog, an empty catalog.
// The owner keeps the value between loads: the fetch throttle and the newer-hub flag live in it.
class CatalogLoader {
public:
    enum class Source { fresh, lastGood, bundled, file };

    struct Loaded {
        PorvalisCatalog catalog;
        Source source;
        bool newerPorvalis;  // the hub should tell the user that a newer hub is needed
        // The last fetch from the site brought no catalog (no network, a refused redirect, a bad
        // status, a document that is not a catalog, or one without apps): the catalog may be
        // out of date. Holds until a fetch succeeds; never set without a URL.
        bool fetchFailed;
        // That fetch failed as the site answered too slowly (platform::HttpError::Kind::timedOut).
        bool fetchSlow = false;

        friend bool operator==(const Loaded&, const Loaded&) = default;
    };

    using Clock = std::chrono::system_clock;
    // Gets the published document; may be called from any thread; throws on any failure, and
    // ends promptly, by throwing, once `stop` is requested.
    using Fetch = std::function<std::string(const platform::Url&, std::stop_token stop)>;

    static constexpr std::chrono::seconds fetchInterval{3600};
    static constexpr std::chrono::seconds forcedFetchInterval{60};
    // A published catalog is a few hundred kilobytes; anything past this is not one.
    static constexpr std::int64_t maxCatalogBytes = 8 * 1024 * 1024;

    CatalogLoader(std::optional<platform::Url> url, std::filesystem::path lastGood,
                  std::function<PorvalisCatalog()> bundled, Fetch fetch = defaultFetch);

    std::optional<platform::Url> url;  // none: never fetch
    std::filesystem::path lastGood;
    std::function<PorvalisCatalog()> bundled;  // may throw; may be called from any thread
    Fetch fetch;

    // When the last fetch was started.
    std::optional<Clock::time_point> lastFetch() const { return lastFetch_; }

    // Blocks for the fetch and the file work: call it off the interface thread, one load at a
    // time per loader. Never throws. A stop request ends the fetch, and the next source is used.
    Loaded load(Clock::time_point now, bool force, std::stop_token stop = {});

    // A catalog from a file of the caller's choice; none for a read or decode failure or a
    // document that needs a newer hub. A catalog without rows is returned too.
    static std::optional<Loaded> loadFile(const std::filesystem::path& file);

    // What a load falls back to without the site: the shipped catalog while the site's needs a
    // newer hub, else the last good copy when it has apps, else the shipped one; none when the
    // shipped one fails too. Reads the disk: blocks briefly.
    std::optional<Loaded> fallback() const;

    // The https document through the site session: 10-second idle limit, redirects only to the
    // maker's hosts, status 200 only. Throws platform::HttpError, also when `stop` ended it.
    static std::string fetchCatalog(const platform::Url& url, std::stop_token stop = {});
    static inline const Fetch defaultFetch = &CatalogLoader::fetchCatalog;

private:
    std::optional<Clock::time_point> lastFetch_;
    bool newer_ = false;
    bool fetchFailed_ = false;
    bool fetchSlow_ = false;
};

}  // namespace porvalis
