#pragma once
#include <filesystem>
#include <string>

#include "tests/support/AppShelf.h"
#include "tests/support/HubBundle.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"

namespace demo {

// The maker's site for a newcomer's first look, on the local HTTPS site of the tests: every app of
// the shipped catalog as a sealed, notarized sample app with its download, their update feeds
// (one offering an update), and a copy of the built hub in `folder` pointed at the site, without
// its debug information, whose own feed offers a newer build of that copy. Everything it writes,
// the site's certificate authority included, stays in `folder`. Serves while the value lives.
class DemoSite {
public:
    DemoSite(const std::filesystem::path& builtApp, const std::filesystem::path& folder);

    // The hub's copy to start: its site session, anchors, feed and key are the site's.
    const std::filesystem::path& hub() const { return hub_.path(); }
    // The name of the app whose feed offers an update, and that update's version.
    const std::string& updatedApp() const { return updatedApp_; }
    static constexpr const char* updateVersion = "1.1";
    // The version of the newer hub on offer.
    const std::string& newerHub() const { return newerHub_; }

private:
    support::TestSite site_;
    support::TestSigning signing_;
    support::AppShelf shelf_;
    support::HubBundle hub_;
    std::string updatedApp_;
    std::string newerHub_;
};

}  // namespace demo
