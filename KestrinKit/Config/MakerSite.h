#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Url/Url.h"

namespace kestrin {

// Whether a URL is the maker's site, rule by rule. Every rule wants the site domain of the build
// settings; they differ on purpose, by what their callers need:
//
//   rule            scheme             host                      user info, port  path
//   isHost          https              domain or its subdomains  not examined     any
//   catalogURL      "https:" as typed  domain or its subdomains  none written     any
//   screenshotPath  https              the domain itself         not examined     static/porvalis/shots/...
//   downloadPath    any                the domain itself         not examined     any
//
// isHost decides where the engine's requests go (redirects, archive downloads); a catalog row or
// a row of the kit's box list is outside input that is stored and shown, so its URLs must be
// written plainly (a user name can pass one host off as another: "https://maker.example@evil.example/"); the
// screenshot cache and the published feed folders are named after the path, which only the domain itself
// serves.
namespace MakerSite {

// The site domain of the build settings, lower-case.
std::string_view domain();

// An https URL on the domain or one of its subdomains.
bool isHost(const platform::Url& url);

// `text` as a catalog row's URL: "https:" written in lower case, no user info, no port written (not
// even 443), on the domain or one of its subdomains. None otherwise.
std::optional<platform::Url> catalogURL(std::string_view text);

// The path components after "static/porvalis/shots" of an https URL on the domain itself; none
// for any other URL.
std::optional<std::vector<std::string>> screenshotPath(const platform::Url& url);
// The other way: the text of the folder URL (ending in "/") that holds an app's screenshots of
// one build, as the publishing tools write it. The parts are written as given.
std::string screenshotFolder(std::string_view app, std::string_view build);

// The path components of a URL of any scheme on the domain itself; none for any other host.
std::optional<std::vector<std::string>> downloadPath(const platform::Url& url);

}  // namespace MakerSite
}  // namespace kestrin
