#include "PorvalisCore/Catalog/Net.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "BuildSettings.h"

namespace porvalis::Net {

platform::HttpSession& session() {
    // A function-local static is made once even when first uses race.
    static platform::HttpSession shared;
    return shared;
}

bool isOurs(const platform::Url& url) {
    if (url.scheme() != "https" || url.host().empty()) return false;
    std::string host = url.host();
    std::transform(host.begin(), host.end(), host.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string_view domain = build::siteDomain;
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

}  // namespace porvalis::Net
