#pragma once
#include "Platform/Http/HttpSession.h"
#include "Platform/Url/Url.h"

namespace porvalis::Net {

// The one session for everything fetched from the maker's site (catalog, archives, screenshots):
// made on first use and kept for the process; it keeps no cookies and no cache.
platform::HttpSession& session();

// True for an https URL whose lower-cased host is the site domain or ends with "." and it. User
// part and port are not examined here; redirects and downloads are guarded by this alone.
bool isOurs(const platform::Url& url);

}  // namespace porvalis::Net
