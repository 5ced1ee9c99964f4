/*
 * Copies a built application bundle and rewrites files inside the copy to steer it: the session
 * file decides where its connections go, the property list holds its identity and the anchor files
 * what it trusts. The constructor copies first and then writes the session for the test site; the
 * other methods change or read that copy later, and setInfo can also edit a bundle elsewhere.
 */
#include "tests/support/HubBundle.h"

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "Platform/Bundle/PropertyList.h"
#include "tests/support/Files.h"

namespace support {

namespace fs = std::filesystem;

HubBundle::HubBundle(const fs::path& built, const fs::path& folder, const TestSite& site)
    : path_(folder / built.filename()) {
    fs::create_directories(folder);
    // Links are copied as links, so the copy keeps the bundle's structure instead of duplicating
    // what they point to.
    fs::copy(built, path_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    writeSession(site.settings());
}

void HubBundle::writeSession(const platform::HttpSession::Settings& settings) const {
    nlohmann::json session = {{"connectTo", settings.connectTo}};
    if (settings.caFile) session["caFile"] = settings.caFile->string();
    write(path_ / "Contents" / "Resources" / "SiteSession.json", session.dump());
}

void HubBundle::cutOffSite() const {
    auto settings = platform::HttpSession::Settings{};
    // Port 1 takes no connections: each one is refused at once, as when the network is down.
    for (const auto& host : {support::TestSite::siteHost(), support::TestSite::subHost()}) {
        // An entry reads host:port:target:target port, so HTTPS (443) and HTTP (80) are both led
        // to port 1 on this machine.
        settings.connectTo.push_back(host + ":443:127.0.0.1:1");
        settings.connectTo.push_back(host + ":80:127.0.0.1:1");
    }
    // This replaces the session file the constructor wrote, and with it the mapping to the test
    // site.
    writeSession(settings);
}

fs::path HubBundle::executable() const {
    return path_ / "Contents" / "MacOS" / "Porvalis";
}

std::string HubBundle::identifier() const {
    const auto list = platform::PropertyList::parse(read(path_ / "Contents" / "Info.plist"));
    const auto* value = list ? list->find("CFBundleIdentifier") : nullptr;
    // Empty when the list does not parse, lacks the key or holds something other than a string
    // there.
    return value && value->string() ? *value->string() : "";
}

void HubBundle::setInfo(const fs::path& bundle, const std::map<std::string, std::string>& values) {
    const auto plist = bundle / "Contents" / "Info.plist";
    auto list = platform::PropertyList::parse(read(plist)).value();
    // Edits a copy of the whole dictionary, so keys that `values` does not name keep their values.
    auto dictionary = *list.dictionary();
    for (const auto& [key, value] : values) dictionary[key] = platform::PropertyList{value};
    write(plist, platform::PropertyList{dictionary}.toXml());
}

void HubBundle::setAnchors(const platform::TrustAnchors& anchors) const {
    const auto resources = path_ / "Contents" / "Resources";
    fs::copy_file(anchors.codeSigning, resources / build::trustAnchorsResource,
                  fs::copy_options::overwrite_existing);
    fs::copy_file(anchors.notary, resources / build::notaryAnchorsResource,
                  fs::copy_options::overwrite_existing);
}

}  // namespace support
