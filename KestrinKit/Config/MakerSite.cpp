/*
 * Decides which URLs count as the maker's site, and takes apart or builds paths on it. The checks
 * work on parsed URLs and compare the host with the one domain from the build settings.
 */
#include "KestrinKit/Config/MakerSite.h"

#include "BuildSettings.h"

namespace kestrin::MakerSite {
namespace {

// Url::parse lower-cases the host, so a plain comparison is case-insensitive.
bool isDomainOrSubdomain(const std::string& host) {
    const std::string_view site = domain();
    // The character before the suffix must be a dot: for the site maker.example, a.maker.example
    // passes and notmaker.example does not. The size test comes first so that the index cannot
    // wrap below zero.
    return host == site ||
           (host.size() > site.size() && host.ends_with(site) && host[host.size() - site.size() - 1] == '.');
}

}  // namespace

std::string_view domain() {
    return build::siteDomain;
}

bool isHost(const platform::Url& url) {
    return url.scheme() == "https" && isDomainOrSubdomain(url.host());
}

std::optional<platform::Url> catalogURL(std::string_view text) {
    // The parser lower-cases the scheme, so its case is read from the text.
    if (!text.starts_with("https:")) return std::nullopt;
    auto url = platform::Url::parse(text);
    if (!url || !isHost(*url) || url->hasUserInfo() || url->hasWrittenPort()) return std::nullopt;
    return url;
}

std::optional<std::vector<std::string>> screenshotPath(const platform::Url& url) {
    if (url.scheme() != "https" || url.host() != domain()) return std::nullopt;
    auto parts = url.pathComponents();
    if (parts.size() < 3 || parts[0] != "static" || parts[1] != "porvalis" || parts[2] != "shots")
        return std::nullopt;
    // For /static/porvalis/shots/app/7 this leaves "app" and "7"; the shots folder itself gives an
    // empty list, not none.
    parts.erase(parts.begin(), parts.begin() + 3);
    return parts;
}

std::string screenshotFolder(std::string_view app, std::string_view build) {
    return "https://" + std::string(domain()) + "/static/porvalis/shots/" + std::string(app) + "/" +
           std::string(build) + "/";
}

std::optional<std::vector<std::string>> downloadPath(const platform::Url& url) {
    if (url.host() != domain()) return std::nullopt;
    return url.pathComponents();
}

}  // namespace kestrin::MakerSite
