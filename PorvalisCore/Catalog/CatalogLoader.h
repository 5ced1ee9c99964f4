#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

        friend bool operator==(const Loaded&, const Loaded&) = default;
    };

    using Clock = std::chrono::system_clock;
    // Gets the published document; may be called from any thread; throws on any failure.
    using Fetch = std::function<std::string(const platform::Url&)>;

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
    // time per loader. Never throws.
    Loaded load(Clock::time_point now, bool force);

    // A catalog from a file of the caller's choice; none for a read or decode failure or a
    // document that needs a newer hub. A catalog without rows is returned too.
    static std::optional<Loaded> loadFile(const std::filesystem::path& file);

    // The https document through the site session: 10-second idle limit, redirects only to the
    // maker's hosts, status 200 only. Throws platform::HttpError.
    static std::string fetchCatalog(const platform::Url& url);
    static inline const Fetch defaultFetch = &CatalogLoader::fetchCatalog;

private:
    std::optional<Loaded> fallback() const;

    std::optional<Clock::time_point> lastFetch_;
    bool newer_ = false;
};

}  // namespace porvalis
