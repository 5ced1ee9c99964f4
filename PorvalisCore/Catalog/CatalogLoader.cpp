/*
 * Supplies a catalog from the best source that works. load fetches at most once per interval,
 * decodes the bytes and saves a usable document for later starts; in all other cases it goes on to
 * fallback, which tries the saved copy and the shipped catalog. The time and outcome of the last
 * fetch stay in the loader, so a load that skips the fetch still reports that outcome. loadFile
 * stands apart and touches none of this state.
 */
#include "PorvalisCore/Catalog/CatalogLoader.h"

#include <system_error>
#include <utility>

#include "Platform/Files/AtomicWrite.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Http/HttpError.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Catalog/SiteRedirects.h"

namespace porvalis {

namespace {

constexpr std::chrono::seconds catalogTimeout{10};
// The whole fetch of a catalog, at most a few megabytes, however steadily a server trickles it.
constexpr std::chrono::minutes catalogDeadline{2};

// Only std::system_error becomes none, so a missing file counts as no source; other exceptions
// pass through.
std::optional<std::string> readIfReadable(const std::filesystem::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

// None for a document that does not decode or needs a newer hub.
std::optional<PorvalisCatalog> decodeCatalog(const std::string& bytes) {
    try {
        auto decoded = PorvalisCatalog::decode(bytes);
        if (auto* catalog = std::get_if<PorvalisCatalog>(&decoded.value)) return std::move(*catalog);
    } catch (const CatalogError&) {
    }
    return std::nullopt;
}

}  // namespace

CatalogLoader::CatalogLoader(std::optional<platform::Url> url, std::filesystem::path lastGood,
                             std::function<PorvalisCatalog()> bundled, Fetch fetch)
    : url(std::move(url)),
      lastGood(std::move(lastGood)),
      bundled(std::move(bundled)),
      fetch(std::move(fetch)) {}

CatalogLoader::Loaded CatalogLoader::load(Clock::time_point now, bool force, std::stop_token stop) {
    const auto interval = force ? forcedFetchInterval : fetchInterval;
    // 90 seconds after the last fetch, a forced load fetches again (90 >= 60) but a plain one does
    // not (90 < 3600). The first load with a URL always fetches.
    if (url && (!lastFetch_ || now - *lastFetch_ >= interval)) {
        // Stamped before the fetch, so a failed fetch also waits out the interval.
        lastFetch_ = now;
        // Failure is assumed up front and cleared only once a usable or too-new document is
        // decoded, so an exception, bad bytes or a catalog without apps all leave it set.
        fetchFailed_ = true;
        fetchSlow_ = false;
        std::optional<std::string> bytes;
        // Whatever failed (no network, a slow site, refused redirect, bad status), the next source is
        // tried.
        try {
            bytes = fetch(*url, std::move(stop));
        } catch (const platform::HttpError& error) {
            fetchSlow_ = error.kind() == platform::HttpError::Kind::timedOut;
        } catch (...) {
        }
        if (bytes) {
            std::optional<PorvalisCatalog::Decoded> decoded;
            try {
                decoded = PorvalisCatalog::decode(*bytes);
            } catch (const CatalogError&) {
            }
            // Must be tested before asCatalog() is used, as a too-new document holds no catalog.
            // Nothing is saved, and control goes on to the fallback with newer_ set.
            if (decoded && decoded->isTooNew()) {
                // The site answered; this hub is what is out of date.
                newer_ = true;
                fetchFailed_ = false;
            } else if (decoded && !decoded->asCatalog()->apps.empty()) {
                newer_ = false;
                fetchFailed_ = false;
                // A failure to create the folder is ignored here, as the write below then fails
                // and is caught.
                std::error_code ignored;
                std::filesystem::create_directories(lastGood.parent_path(), ignored);
                try {
                    // The bytes are stored as received, not encoded again, and only after they
                    // decoded to a catalog with apps, so a bad document cannot replace the good
                    // copy.
                    platform::writeAtomically(lastGood, *bytes);
                } catch (const std::system_error&) {
                    // The fresh catalog still stands; the next start reads whatever file is there.
                }
                return {std::move(*std::get_if<PorvalisCatalog>(&decoded->value)), Source::fresh, false,
                        false};
            }
        }
    }
    auto loaded = fallback().value_or(Loaded{PorvalisCatalog{}, Source::bundled, newer_, false});
    // fallback leaves both fetch flags false, so the remembered outcome is filled in here.
    loaded.fetchFailed = fetchFailed_;
    loaded.fetchSlow = fetchFailed_ && fetchSlow_;
    return loaded;
}

std::optional<CatalogLoader::Loaded> CatalogLoader::fallback() const {
    auto shipped = [this]() -> std::optional<PorvalisCatalog> {
        try {
            return bundled();
        } catch (...) {
            return std::nullopt;
        }
    };
    if (newer_) {
        if (auto catalog = shipped()) return Loaded{std::move(*catalog), Source::bundled, true, false};
    }
    if (const auto bytes = readIfReadable(lastGood)) {
        if (auto catalog = decodeCatalog(*bytes); catalog && !catalog->apps.empty())
            return Loaded{std::move(*catalog), Source::lastGood, false, false};
    }
    // Unlike the saved copy, the shipped catalog is accepted even without apps, as no further
    // source follows it.
    if (auto catalog = shipped()) return Loaded{std::move(*catalog), Source::bundled, newer_, false};
    return std::nullopt;
}

std::optional<CatalogLoader::Loaded> CatalogLoader::loadFile(const std::filesystem::path& file) {
    const auto bytes = readIfReadable(file);
    if (!bytes) return std::nullopt;
    auto catalog = decodeCatalog(*bytes);
    if (!catalog) return std::nullopt;
    return Loaded{std::move(*catalog), Source::file, false, false};
}

std::string CatalogLoader::fetchCatalog(const platform::Url& url, std::stop_token stop) {
    // Checked before a request is built, so any other scheme throws without touching the network.
    if (url.scheme() != "https")
        throw platform::HttpError(platform::HttpError::Kind::unsupportedURL, url.absoluteString());
    SiteRedirects guard;
    platform::HttpSession::Request request;
    // The two limits work together: a server that sends a little every 9 seconds never trips the
    // 10-second idle limit, but the 2-minute deadline still ends the fetch.
    request.idleTimeout = catalogTimeout;
    request.deadline = catalogDeadline;
    request.maxBody = maxCatalogBytes;
    request.stop = std::move(stop);
    guard.attach(request);
    return Net::session().get(url, request).body;
}

}  // namespace porvalis
