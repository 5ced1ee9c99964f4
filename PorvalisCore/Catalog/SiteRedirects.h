#pragma once
#include "Platform/Http/HttpSession.h"
#include "Platform/Url/Url.h"

namespace porvalis {

// The redirect guard of one request: a redirect is followed only to the maker's hosts
// (`kestrin::MakerSite::isHost`). Make a new guard per request and keep it alive until the request has ended.
class SiteRedirects {
public:
    // Makes `request` put each of its redirects to this guard.
    void attach(platform::HttpSession::Request& request);

    // The decision for one redirect target; a refusal sets `refused` for good.
    bool redirect(const platform::Url& target);

    // Read once the request has ended.
    bool refused() const { return refused_; }

private:
    bool refused_ = false;
};

}  // namespace porvalis
