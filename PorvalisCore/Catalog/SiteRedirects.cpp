/*
 * Decides by host whether a request follows each redirect, and latches any refusal.
 */
#include "PorvalisCore/Catalog/SiteRedirects.h"

#include "KestrinKit/Config/MakerSite.h"

namespace porvalis {

void SiteRedirects::attach(platform::HttpSession::Request& request) {
    // The callback holds `this`, so a copy of the guard never sees later refusals.
    request.redirect = [this](const platform::Url& target) { return redirect(target); };
}

bool SiteRedirects::redirect(const platform::Url& target) {
    if (kestrin::MakerSite::isHost(target)) return true;
    refused_ = true;
    return false;
}

}  // namespace porvalis
