#include "PorvalisCore/Catalog/SiteRedirects.h"

#include "PorvalisCore/Catalog/Net.h"

namespace porvalis {

void SiteRedirects::attach(platform::HttpSession::Request& request) {
    request.redirect = [this](const std::string& target) { return redirect(target); };
}

bool SiteRedirects::redirect(const std::string& target) {
    const auto url = platform::Url::parse(target);
    if (url && Net::isOurs(*url)) return true;
    refused_ = true;
    return false;
}

}  // namespace porvalis
