#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Url/Url.h"

namespace platform {

// One update that a feed offers: what the application reads to choose it, and what the updater
// needs to fetch and check its download.
struct SUAppcastItem {
    std::string versionString;         // the build, compared with the host's CFBundleVersion
    std::string displayVersionString;  // the version shown to people; the build when the feed gives none
    std::optional<std::chrono::system_clock::time_point> date;
    std::optional<Url> fileURL;

    std::string title;
    std::string itemDescription;
    std::optional<std::string> minimumSystemVersion;
    std::uint64_t contentLength = 0;  // as the enclosure declares it; 0 when absent
    std::string mimeType;
    std::optional<std::string> installationType;  // "application", "package", …; none when unstated
    std::optional<std::string> edSignature;       // Base64 Ed25519 signature of the whole download

    friend bool operator==(const SUAppcastItem&, const SUAppcastItem&) = default;
};

}  // namespace platform
