#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "Platform/CodeSigning/TrustAnchors.h"
#include "tests/support/TestSite.h"

namespace support {

// A copy of the built Porvalis.app in a scratch folder whose connections go to the local HTTPS
// site: "Contents/Resources/SiteSession.json" trusts the site's CA and maps its host names to it.
// The build's bundle is never changed.
class HubBundle {
public:
    HubBundle(const std::filesystem::path& built, const std::filesystem::path& folder, const TestSite& site);

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path executable() const;
    std::string identifier() const;

    // Sets string values of the copy's Info.plist, or of another bundle's.
    void setInfo(const std::map<std::string, std::string>& values) const { setInfo(path_, values); }
    static void setInfo(const std::filesystem::path& bundle,
                        const std::map<std::string, std::string>& values);
    // Makes the copy trust `anchors` for code signatures and notarizations.
    void setAnchors(const platform::TrustAnchors& anchors) const;
    // Leads the copy's connections to the site's hosts to a closed port: the site is out of reach.
    void cutOffSite() const;

private:
    void writeSession(const platform::HttpSession::Settings& settings) const;

    std::filesystem::path path_;
};

}  // namespace support
