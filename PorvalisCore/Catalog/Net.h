#pragma once
#include "Platform/Http/HttpSession.h"
#include "Platform/Url/Url.h"

namespace porvalis::Net {

// The one session for everything fetched from the maker's site (catalog, archives, screenshots):
// made on first use and kept for the process; it keeps no cookies and no cache.
platform::HttpSession& session();

}  // namespace porvalis::Net
