#pragma once
#include <optional>
#include <string>

#include "KestrinKit/Updates/ReleaseDay.h"
#include "Platform/Url/Url.h"

namespace kestrin {

// One update offered by an app's appcast, reduced to what the family needs to choose and show it.
struct AppcastEntry {
    std::string version;  // the feed's version string; what newer is decided on
    std::string displayVersion;
    std::optional<ReleaseDay> day;
    std::optional<platform::Url> download;

    friend bool operator==(const AppcastEntry&, const AppcastEntry&) = default;
};

}  // namespace kestrin
