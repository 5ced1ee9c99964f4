/*
 * Builds sample apps, publishes them as zips on the test site, and serves the feeds and catalog
 * that point to them. The pair `keys_` joins the steps: `make` writes its public key into
 * Info.plist and `publish` signs the archive with it. The caller passes the two halves `publish`
 * returns on to `offer` and `serveCatalog`. An app finds its feed only if `make` and `offer` get
 * the same id, as both derive the path from it.
 */
#include "tests/acceptance/AppShelf.h"

#include "Platform/Bundle/PropertyList.h"
#include "Platform/CodeSigning/Seal.h"
#include "Platform/Crypto/Sha256.h"
#include "tests/support/Files.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"

namespace acceptance {

namespace fs = std::filesystem;

AppShelf::AppShelf(support::TestSite& site, fs::path folder) : site_(site), folder_(std::move(folder)) {}

fs::path AppShelf::make(const fs::path& folder, const std::string& name, const std::string& id,
                        const std::string& display, const std::string& build,
                        const support::TestSigning* signing) const {
    const auto app = folder / (name + ".app");
    support::writeSampleApp(app, id, display, build);
    const auto plist = app / "Contents" / "Info.plist";
    auto dictionary = *platform::PropertyList::parse(support::read(plist)).value().dictionary();
    dictionary["CFBundleName"] = platform::PropertyList{name};
    dictionary["SUFeedURL"] = platform::PropertyList{support::TestSite::url(feedPath(id)).absoluteString()};
    dictionary["SUPublicEDKey"] = platform::PropertyList{keys_.publicKeyBase64()};
    support::write(plist, platform::PropertyList{dictionary}.toXml());
    if (signing) {
        // Sealing must follow the last write to Info.plist, because a later edit would break the
        // seal. With a null `signing` the app stays unsealed.
        platform::sealBundle(app, id, {}, signing->developerID());
        platform::notarizeBundle(app, signing->notary());
    }
    return app;
}

AppShelf::Published AppShelf::publish(const fs::path& app, const std::string& id, const std::string& build,
                                      const std::string& display) {
    // The build is part of the name, so builds "1" and "2" of one app keep separate archives and
    // download paths.
    const auto zip = folder_ / (id + "-" + build + ".zip");
    fs::create_directories(folder_);
    support::zipItem(app, zip);
    const auto body = support::read(zip);
    const auto path = "/downloads/" + id + "-" + build + ".zip";
    site_.serve(path, body);
    const auto url = support::TestSite::url(path).absoluteString();
    const auto digest = platform::Sha256::ofFile(zip);
    return {{build, display, url, keys_.signBase64(body), body.size()},
            {{"url", url}, {"kind", "zip"}, {"bytes", body.size()}, {"sha256", digest.hex()}}};
}

void AppShelf::offer(const std::string& id, const std::vector<support::samples::Offer>& offers) {
    site_.serve(feedPath(id), support::samples::feedOf(offers));
}

void AppShelf::serveCatalog(const nlohmann::json& rows) {
    auto apps = nlohmann::json::array();
    // A copy, so the caller's rows stay unchanged. A row without `url` must have a string `id`, or
    // `get` throws.
    for (auto row : rows) {
        if (!row.contains("url"))
            row["url"] = support::TestSite::url("/apps/" + row["id"].get<std::string>()).absoluteString();
        apps.push_back(std::move(row));
    }
    site_.serve(catalogPath(), nlohmann::json{{"schema", 1}, {"apps", apps}}.dump());
}

}  // namespace acceptance
