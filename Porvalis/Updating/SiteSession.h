#pragma once
#include <filesystem>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Http/HttpSession.h"

namespace porvalis::SiteSession {

// The HTTPS settings of the sessions that reach the maker's site and the apps' feeds: those of the
// bundle's "Contents/Resources/SiteSession.json" when it has one, else the defaults. Only a test
// puts the file there (the build never writes one): {"caFile": path, "connectTo": [entries]},
// a relative caFile taken from the file's folder. A file that does not decode gives the defaults.
platform::HttpSession::Settings settings(const platform::Bundle& bundle);
platform::HttpSession::Settings read(const std::filesystem::path& file);

}  // namespace porvalis::SiteSession
